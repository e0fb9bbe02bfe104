#include "app/scenes/MainScene.h"

#include "app/MyApp.h"
#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Sprite.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {
const Color3B kBackground{211, 210, 232};
const Color3B kSpikeTint{11, 12, 42};
const Color3B kWipe{175, 169, 219};
constexpr int kBackgroundTag = 10;
constexpr double kBackgroundOverhang = 1.2;
}  // namespace

uint32_t MainScene::clockSeed(double epochSeconds) {
    std::string digits = std::to_string(static_cast<long long>(std::floor(epochSeconds)));
    std::string reversed(digits.rbegin(), digits.rend());
    return static_cast<uint32_t>(std::stoul(reversed.substr(0, 6)));
}

MainScene::MainScene() : Scene("MainScene") {
    MyApp& app = MyApp::get();
    W = app.config().CONFIG_SCREEN_WIDTH;
    H = app.config().CONFIG_SCREEN_HEIGHT;

    reset();

    _uiNode = Node::create();
    addChild(_uiNode, 0);

    app.engine().random().seed(clockSeed(app.engine().device().now()));

    bgNode = LayerColor::create(kBackground, {W, H});
    bgNode->setScale(kBackgroundOverhang);
    _uiNode->addChild(bgNode, -1, kBackgroundTag);

    centerNode = Node::create();
    _uiNode->addChild(centerNode, 1);
    stoneNode = Node::create();
    _uiNode->addChild(stoneNode, 1);

    auto panel = Sprite::create("Sp_NqZhangAi02.png");
    panel->setAnchor({1, 1});
    panel->setPosition(W - 12, H - 12);
    _uiNode->addChild(panel, 1);
    scoreLab = Label::create("0", "Arial-BoldMT", 38);
    scoreLab->setColor({0, 0, 0});
    scoreLab->setPosition(panel->contentSize().width / 2, panel->contentSize().height / 2);
    panel->addChild(scoreLab, 1);

    bool chinese = app.engine().device().language() == Language::Chinese;
    _explain = Label::create(chinese ? "点击或长按" : "TAP&HOLD", "Arial-BoldMT", 30);
    _explain->setColor(kSpikeTint);  // dark ink reads well on the light course
    _explain->setPosition(W / 2, H / 2 + H / 8);
    _uiNode->addChild(_explain, 1, kHintTag);

    setTouchEnabled(true);
    // Two fingers, or a key and the mouse, are one finger: the ball falls only when the last lifts.
    setFingersAsOne(true);
    setTouchHandler([this](TouchPhase phase, Vec2 at) { return onTouch(phase, at.x, at.y); });

    createStone();
    createTriangle();

    Scheduler& timers = app.engine().scheduler();
    _Update = timers.scheduleEveryFrame([this](double dt) { Update(dt); });
    _addScore = timers.scheduleInterval([this](double) { rushScore(); }, kScoreInterval);
}

MainScene::~MainScene() {
    // The crash and gameOver stop these; a run dropped any other way must not leave them calling in.
    Scheduler& timers = MyApp::get().engine().scheduler();
    timers.unschedule(_Update);
    timers.unschedule(_addScore);
}

void MainScene::reset() {
    nMode = 1;
    nNum = 1;
    score = 0;
    arr_stone.fill(nullptr);
    arr_tri.clear();
    MyApp& app = MyApp::get();
    app._isOver = false;
    app._newRecord = false;
    app._gameScore = 0;
    if (app.engine().director().isPaused()) app.engine().director().resume();
}

bool MainScene::onTouch(TouchPhase phase, double, double) {
    if (phase == TouchPhase::Began) {
        stone->p_acc = {0, kThrust};
        if (_explain->tag() == kHintTag) {
            _explain->runAction(actions::fadeOut(0.5));
            _explain->setTag(kHintFadedTag);
        }
        return true;
    }
    if (phase == TouchPhase::Ended) stone->p_acc = {0, -kThrust};
    return false;
}

void MainScene::Update(double dt) {
    if (MyApp::get()._isOver) {
        burst(dt);
        return;
    }
    stone->onUpdate(dt);

    for (size_t i = 0; i < arr_tri.size(); ++i) {
        auto& tri = arr_tri[i];
        tri->setPosition(tri->position().x - kScrollSpeed * dt, tri->position().y);
        if (tri->position().x < -W) {
            // Only the oldest spike can be this far left; the rest stand still for this frame.
            centerNode->removeChild(tri.get());
            arr_tri.erase(arr_tri.begin() + static_cast<long>(i));
            break;
        }
    }

    if (arr_tri.empty() || arr_tri.back()->position().x < W) createTriangle();

    stoneNode->setPosition(stoneNode->position().x - kScrollSpeed * dt, stoneNode->position().y);
    startPos.x -= kScrollSpeed * dt;

    cullTrail();
    StoneCollision();
    drawStone();
}

void MainScene::rushScore() {
    MyApp& app = MyApp::get();
    score += 1;
    scoreLab->setString(std::to_string(score));
    app.engine().trace().emit("score", {{"value", score}});
    app.playEffect("defen.mp3");
}

void MainScene::createStone() {
    stone = std::make_shared<Stone>("bbb.png");
    stone->setScale(0.5);
    stone->setPosition(3 * W / 8, H / 2);
    _uiNode->addChild(stone, 1);
    startPos = stone->position();
}

void MainScene::createTriangle() {
    bool shortScreen = MyApp::get().config().CONFIG_SCREEN_HEIGHT == 960;
    bool floor = nMode == 1;
    std::string image = floor ? (shortScreen ? "triangle11.png" : "triangle01.png")
                              : (shortScreen ? "triangle12.png" : "triangle02.png");
    auto tri = std::make_shared<Triangle>(image);
    tri->setTag(nMode);

    double x = arr_tri.empty() ? 1.5 * W
                               : arr_tri.back()->position().x + MyApp::get().engine().random().range(400, 500);
    double w = tri->contentSize().width;
    double h = tri->contentSize().height;
    if (floor) {
        tri->setAnchor({0, 0});
        tri->setPosition(x, 0);
        tri->arr_original = {Vec2{0, 0}, Vec2{w, 0}, Vec2{w / 2, h}};
    } else {
        tri->setAnchor({0, 1});
        tri->setPosition(x, H);
        tri->arr_original = {Vec2{w / 2, -h}, Vec2{w, 0}, Vec2{0, 0}};
    }
    tri->setColor(kSpikeTint);
    centerNode->addChild(tri, 1);
    arr_tri.push_back(tri);
    nMode = nMode == 1 ? 2 : 1;
}

bool MainScene::isCollidePolygonAndPoint(Vec2 point, const Vec2* vertices, int count) {
    bool inside = false;
    const Vec2* previous = &vertices[count - 1];
    for (int i = 0; i < count; ++i) {
        const Vec2& a = vertices[i];
        const Vec2& b = *previous;
        bool crosses = (a.y < point.y && b.y >= point.y) || (b.y < point.y && a.y >= point.y);
        if (crosses && (a.x <= point.x || b.x <= point.x)) {
            double xt = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (std::abs(xt - point.x) < 0.01) return true;
            if (xt < point.x) inside = !inside;
        }
        previous = &vertices[i];
    }
    return inside;
}

void MainScene::StoneCollision() {
    Vec2 ball = stone->position();
    for (auto& tri : arr_tri) {
        tri->updateReality();
        if (isCollidePolygonAndPoint(ball, tri->arr_reality.data(), tri->vertex)) {
            crash("spike");
            return;
        }
    }
    if (ball.y > H) {
        crash("top");
    } else if (ball.y < 0) {
        crash("bottom");
    }
}

void MainScene::crash(const std::string& cause) {
    MyApp& app = MyApp::get();
    app.engine().trace().emit("crash", {{"cause", cause}, {"score", score}});
    app._isOver = true;
    app.engine().scheduler().unschedule(_addScore);

    auto wipe = LayerColor::create(kWipe, {W, H});
    wipe->setPosition(W, 0);
    _uiNode->addChild(wipe, 999);
    wipe->runAction(actions::sequence({actions::delay(0.8), actions::moveBy(0.2, {-W, 0})}));

    if (app.platform().takesShareSnapshot()) screen();

    if (!app.settings().reducedMotion) shakeScene(2.5);
    app.playEffect("gameover.mp3");
    stone->setVisible(false);
    runAction(actions::sequence({actions::delay(1.0), actions::callFunc([this] { gameOver(); })}));
}

void MainScene::shakeScene(double f) {
    std::vector<Action::Ptr> moves;
    for (double k : {6.0, 5.0, 4.0, 3.0, 2.0}) {
        moves.push_back(actions::moveBy(0.04, {k * f, 0}));
        moves.push_back(actions::moveBy(0.04, {-k * f, 0}));
    }
    runAction(actions::sequence(std::move(moves)));
}

void MainScene::gameOver() {
    MyApp& app = MyApp::get();
    app.engine().scheduler().unschedule(_Update);
    int best = app.engine().store().getIntegerForKey("score", 0);
    if (score > best) app._newRecord = true;
    app._gameScore = score;
    app.enterGameOverScene();
}

bool MainScene::trailInUse() const {
    for (int i = 1; i <= kTrailSlots; ++i)
        if (arr_stone[i]) return true;
    return false;
}

void MainScene::cullTrail() {
    if (!trailInUse()) return;
    for (int i = kTrailSlots; i >= 1; --i) {
        auto& particle = arr_stone[i];
        if (!particle || particle->convertToWorldSpace({0, 0}).x >= kCullLine) continue;
        stoneNode->removeChild(particle.get());
        particle.reset();
    }
}

void MainScene::burst(double dt) {
    for (int i = 1; i <= kTrailSlots; ++i)
        if (arr_stone[i]) arr_stone[i]->onUpdate(dt);
}

void MainScene::drawStone() {
    Vec2 origin = stoneNode->convertToWorldSpace({0, 0});
    Vec2 ball = stone->position();
    Vec2 start = startPos;
    double d = (ball - start).length();
    if (d <= kTrailSpacing) return;
    int k = static_cast<int>(std::ceil(d / kTrailSpacing));
    Random& random = MyApp::get().engine().random();
    for (int j = 1; j <= k; ++j) {
        int slot = 1;
        while (slot <= kTrailSlots && arr_stone[slot]) ++slot;
        // Play never fills the table; were it full, an untracked particle could never be culled.
        if (slot > kTrailSlots) break;
        auto particle = std::make_shared<Tailing>("bbb.png");
        particle->setScale(0.5);
        particle->runAction(actions::scaleBy(1.5, 0.2));
        particle->setPosition(start + (ball - start) * (static_cast<double>(j) / k) - origin);
        stoneNode->addChild(particle, 1);
        arr_stone[slot] = particle;
        nNum += 1;
        int r = random.range(0, 600);
        particle->p = {0, nNum % 2 == 1 ? static_cast<double>(r) : -static_cast<double>(r)};
    }
    startPos = ball;
}
