// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "app/scenes/MainScene.h"
#include "app/scenes/Sounds.h"

#include "app/platform/Platform.h"
#include "engine/run/Engine.h"
#include "app/scenes/Collision.h"
#include "app/scenes/GameOverScene.h"
#include "app/scenes/ShareSnapshot.h"
#include "app/scenes/ShareStrip.h"
#include "engine/scene/Action.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {
// Runs one round of the game: a touch pushes the ball up, release lets it fall, and spikes scroll
// towards it until it hits one or leaves the screen. Update moves ball, course and trail each
// frame and tests for a crash, while a separate timer raises the score. A crash sets the shared
// _isOver flag, which freezes the course, and a second later gameOver passes the score on through
// AppState and enters the next scene.
const Color3B kBackground{211, 210, 232};
const Color3B kHintInk{11, 12, 42};  // the spikes' ink, which reads well on the light course
const Color3B kWipe{175, 169, 219};
constexpr int kBackgroundTag = 10;
constexpr double kBackgroundOverhang = 1.2;
}  // namespace

// Reversing the digits puts the fastest-changing one in front, so runs started a second apart get
// seeds far apart. 1700000123 reverses to 3210000071, whose first six digits give 321000.
uint32_t MainScene::clockSeed(double epochSeconds) {
    std::string digits = std::to_string(static_cast<long long>(std::floor(epochSeconds)));
    std::string reversed(digits.rbegin(), digits.rend());
    return static_cast<uint32_t>(std::stoul(reversed.substr(0, 6)));
}

double MainScene::epochForSeed(uint32_t seed) {
    std::string digits = std::to_string(seed % 1000000);
    digits.insert(0, 6 - digits.size(), '0');
    std::string reversed(digits.rbegin(), digits.rend());
    return 1700000000.0 + std::stod(reversed);
}

bool MainScene::onKey(const std::string& key) {
    if (key != "Escape") return GameScene::onKey(key);
    // One key does not throw a run away: Escape pauses it, and Escape on the pause quits.
    ctx_.engine.setPaused(engine::Engine::PauseReason::Player, true);
    return true;
}

MainScene::MainScene(const SceneContext& context)
    : GameScene(context, sceneName(SceneKind::Main)),
      W(context.config.CONFIG_SCREEN_WIDTH),
      H(context.config.CONFIG_SCREEN_HEIGHT),
      course_({W, H}, context.engine.textures(), context.engine.random()),
      trail_(context.engine.textures(), context.engine.random()) {
    Engine& eng = ctx_.engine;
    reset();

    _uiNode = Node::create();
    addChild(_uiNode, 0);

    record_.width = static_cast<int>(W);
    record_.height = static_cast<int>(H);
    record_.seed = clockSeed(eng.device().now());
    eng.random().seed(record_.seed);

    bgNode = LayerColor::create(kBackground, {W, H});
    bgNode->setScale(kBackgroundOverhang);
    _uiNode->addChild(bgNode, -1, kBackgroundTag);

    _uiNode->addChild(centerNode(), 1);
    _uiNode->addChild(stoneNode(), 1);

    auto panel = Sprite::create(eng.textures(), "Sp_NqZhangAi02.png");
    panel->setAnchor({1, 1});
    panel->setPosition(W - 12, H - 12);
    _uiNode->addChild(panel, 1);
    scoreLab = Label::create(eng.fonts(), "0", "Arial-BoldMT", 38);
    scoreLab->setColor({0, 0, 0});
    scoreLab->setPosition(panel->contentSize().width / 2, panel->contentSize().height / 2);
    panel->addChild(scoreLab, 1);

    bool chinese = eng.device().language() == Language::Chinese;
    _explain = Label::create(eng.fonts(), chinese ? "点击或长按" : "TAP&HOLD", "Arial-BoldMT", 30);
    _explain->setColor(kHintInk);
    _explain->setPosition(W / 2, H / 2 + H / 8);
    _uiNode->addChild(_explain, 1, kHintTag);

    setTouchEnabled(true);
    // Two fingers, or a key and the mouse, are one finger: the ball falls only when the last lifts.
    setFingersAsOne(true);
    setTouchHandler([this](TouchPhase phase, Vec2 at) { return onTouch(phase, at.x, at.y); });

    createStone();
    createTriangle();

    Scheduler& timers = eng.scheduler();
    _Update = timers.scheduleEveryFrame([this](double dt) { Update(dt); });
    _addScore = timers.scheduleInterval([this](double) { rushScore(); }, kScoreInterval);
    if (ctx_.platform.takesShareSnapshot()) share_strip::prepare(eng.textures(), eng.fonts(), W);
}

MainScene::~MainScene() {
    // The crash and gameOver stop these; a run dropped any other way must not leave them calling in.
    Scheduler& timers = ctx_.engine.scheduler();
    // After a normal run both handles have been unscheduled already, so unschedule must accept
    // them a second time.
    timers.unschedule(_Update);
    timers.unschedule(_addScore);
}

// Clears what the last run left in the shared state; a stale _isOver would make Update play the
// burst from the first frame.
void MainScene::reset() {
    score = 0;
    course_.clear();
    trail_.clear();
    AppState& state = ctx_.state;
    state._isOver = false;
    state._newRecord = false;
    state._gameScore = 0;
    Director& director = ctx_.engine.director();
    if (director.isPaused()) director.resume();
}

bool MainScene::onTouch(TouchPhase phase, double, double) {
    if (phase == TouchPhase::Began) {
        recordFinger(true);
        stone->p_acc = {0, kThrust};
        if (_explain->tag() == kHintTag) {
            _explain->runAction(actions::fadeOut(0.5));
            _explain->setTag(kHintFadedTag);
        }
        return true;
    }
    if (phase == TouchPhase::Ended) {
        recordFinger(false);
        stone->p_acc = {0, -kThrust};
    }
    return false;
}

void MainScene::recordFinger(bool down) {
    if (recording_ && !ctx_.state._isOver)
        record_.fingers.push_back({static_cast<std::uint32_t>(record_.steps.size()), down});
}

void MainScene::recordStep(double dt) {
    if (!recording_) return;
    record_.steps.push_back(dt);
    recordedSeconds_ += dt;
    // Past the bounds no replay would take it: let it go rather than grow.
    if (record_.steps.size() > RunRecord::kMaxSteps || recordedSeconds_ > RunRecord::kMaxSeconds) {
        recording_ = false;
        record_.steps = {};
        record_.fingers = {};
    }
}

void MainScene::Update(double dt) {
    if (!spikePicturesAsked_) {
        // The ceiling's first spike is laid over a second into the run: its picture decodes on a
        // thread meanwhile, not in that frame. Not as the scene is made: the frame that enters it
        // lets go of what was decoded ahead and not yet asked for.
        ctx_.engine.textures().prefetch(course_.pictures());
        spikePicturesAsked_ = true;
    }
    if (ctx_.state._isOver) {
        trail_.burst(dt);
        return;
    }
    recordStep(dt);
    stone->onUpdate(dt);
    course_.scroll(kScrollSpeed * dt);
    trail_.scroll(kScrollSpeed * dt);
    trail_.cull();
    StoneCollision();
    drawStone();
}

void MainScene::rushScore() {
    score += 1;
    scoreLab->setString(std::to_string(score));
    ctx_.engine.trace().emit("score", {{"value", score}});
    ctx_.playEffect(sounds::kScore);
}

void MainScene::createStone() {
    stone = std::make_shared<Stone>(ctx_.engine.textures(), "bbb.png");
    stone->setScale(0.5);
    // Three eighths across: x is 240 on a screen 640 wide. The trail starts from this position, so
    // it must be set first.
    stone->setPosition(3 * W / 8, H / 2);
    _uiNode->addChild(stone, 1);
    trail_.startAt(stone->position());
}

void MainScene::createTriangle() { course_.createTriangle(); }

bool MainScene::isCollidePolygonAndPoint(Vec2 point, const Vec2* vertices, int count) {
    return collision::isCollidePolygonAndPoint(point, vertices, count);
}

void MainScene::StoneCollision() {
    if (auto cause = collision::crashCause(stone->position(), arr_tri(), H)) crash(*cause);
}

void MainScene::crash(const std::string& cause) {
    ctx_.engine.trace().emit("crash", {{"cause", cause}, {"score", score}});
    ctx_.state._isOver = true;
    record_.score = score;
    ctx_.state.lastRun.reset();
    if (recording_) ctx_.state.lastRun = record_;
    ctx_.engine.scheduler().unschedule(_addScore);

    auto wipe = LayerColor::create(kWipe, {W, H});
    wipe->setPosition(W, 0);
    _uiNode->addChild(wipe, 999);
    wipe->runAction(actions::sequence({actions::delay(0.8), actions::moveBy(0.2, {-W, 0})}));

    if (ctx_.platform.takesShareSnapshot()) screen();

    if (!ctx_.settings().reducedMotion) shakeScene(2.5);
    ctx_.playEffect(sounds::kCrash);
    stone->setVisible(false);
    runAction(actions::sequence({actions::delay(1.0), actions::callFunc([this] { gameOver(); })}));
    // The game-over screen's pictures decode on a thread during the wipe, not in its first frame;
    // not in the crash frame either, which has the share picture to record.
    runAction(actions::sequence({actions::delay(0.5), actions::callFunc([this] {
                                     Engine& eng = ctx_.engine;
                                     eng.textures().prefetch(GameOverScene::picturesShownFirst(eng.files(), H));
                                 })}));
}

void MainScene::screen() {
    Engine& eng = ctx_.engine;
    if (!eng.director().runningScene()) return;
    eng.random().seed(clockSeed(eng.device().now()));
    share_snapshot::take(eng, W, eng.random().range(12500, 27896));
}

// Each pair of moves cancels out, so the scene ends where it began. With f at 2.5 the swings
// shrink from 15 units to 5 over 0.4 s, well before gameOver.
void MainScene::shakeScene(double f) {
    std::vector<Action::Ptr> moves;
    for (double k : {6.0, 5.0, 4.0, 3.0, 2.0}) {
        moves.push_back(actions::moveBy(0.04, {k * f, 0}));
        moves.push_back(actions::moveBy(0.04, {-k * f, 0}));
    }
    runAction(actions::sequence(std::move(moves)));
}

void MainScene::gameOver() {
    Engine& eng = ctx_.engine;
    eng.scheduler().unschedule(_Update);
    int best = eng.store().getIntegerForKey("score", 0);
    if (score > best) ctx_.state._newRecord = true;
    ctx_.state._gameScore = score;
    ctx_.flow.enterScene(SceneKind::GameOver);
}

void MainScene::drawStone() { trail_.drawStone(stone->position()); }
