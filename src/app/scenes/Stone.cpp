#include "app/scenes/Stone.h"

void Stone::onUpdate(double dt) {
    p = p + p_acc * dt;
    setPosition(position() + p * dt);
}
