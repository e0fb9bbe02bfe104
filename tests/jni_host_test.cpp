// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The Android host through a real JVM: the game's bridge calls the test's Java host classes.
#include "HostOperations.h"
#include "PlatformOverHost.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "native/JniHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

using nlohmann::json;
using testing_support::FailedCall;
using testing_support::HostOperation;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Dotted, as ClassLoader.loadClass wants a name; FindClass takes the same package with slashes, as
// in "com/borin/game/BridgeJNI".
const char* const kPackage = "com.borin.game";

// Everything the JVM prints, so a test can see -Xcheck:jni's warnings.
std::string& jvmOutput() {
    // A function-local static is built at the first call, so it exists however early the JVM
    // prints, and it gathers text for the whole process, not for one test.
    static std::string output;
    return output;
}

// Stands in for the JVM's vfprintf, so it must keep that signature. The stream is ignored:
// whatever the JVM would print to stdout or stderr ends up in the one string.
jint JNICALL keepJvmOutput(FILE*, const char* format, va_list args) {
    // vsnprintf cuts a longer message at 4095 characters and a terminator; the returned count is
    // still the full length, as vfprintf's would be.
    char line[4096];
    int n = std::vsnprintf(line, sizeof line, format, args);
    jvmOutput() += line;
    return n;
}

// One JVM a process: JNI cannot start a second. -Xcheck:jni warns of leaked local references and of
// calls made with an exception pending.
JNIEnv* jvmEnv() {
    // The lambda runs once and its result is kept, a failed start included: after one failure
    // later callers get null again instead of a new attempt. A JNIEnv belongs to the thread that
    // made it, so the tests using it must stay on that thread.
    static JNIEnv* env = [] {
        JavaVMOption options[] = {
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leaves the process's signal handlers alone
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&keepJvmOutput)},
        };
        // Zeroing leaves ignoreUnrecognized false, so an option the JVM does not know makes the
        // start fail instead of being dropped silently.
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(std::size(options));
        init.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* created = nullptr;
        // The cast gives both returns the type JNIEnv*; a bare nullptr would break the lambda's
        // return type deduction.
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &init) != JNI_OK) return (JNIEnv*)nullptr;
        return created;
    }();
    return env;
}

// Host classes load from outside the JVM's class path, behind a loader of their own, as an app's
// classes do on Android: FindClass on this thread cannot see them, only the anchor's loader can.
class JvmFixture : public ::testing::Test {
protected:
    // A host over the classes in `dir`, anchored on an AppActivity loaded from there.
    void startHost(const char* dir) {
        env_ = jvmEnv();
        ASSERT_NE(env_, nullptr) << "the JVM did not start";
        // The test thread does not return to Java between tests, so nothing would free its local
        // references. The frame gathers those made from here on, and TearDown drops them in one
        // pop.
        ASSERT_EQ(env_->PushLocalFrame(64), JNI_OK);
        framePushed_ = true;
        loader_ = makeLoader(dir);
        ASSERT_NE(loader_, nullptr);
        jclass activity = loadClass("AppActivity");
        ASSERT_NE(activity, nullptr);
        // AllocObject makes the object without running a constructor, which is enough for an
        // anchor whose use here is to lead to its class loader.
        anchor_ = checked(env_->AllocObject(activity));
        ASSERT_NE(anchor_, nullptr);
        // Set before the host is built, so that a line logged by the host's constructor is kept in
        // lines_ too.
        log_.setSink([this](const std::string& line) { lines_.push_back(line); });
        host_ = std::make_unique<native::JniHost>(log_, env_, anchor_, kPackage);
    }

    // Runs even when SetUp stopped half-way, hence the tests of framePushed_ and env_. The host
    // goes first, while the anchor and loader references in the frame are still valid; an
    // exception still pending at the end fails the test.
    void TearDown() override {
        host_.reset();
        if (framePushed_) env_->PopLocalFrame(nullptr);
        if (env_) {
            EXPECT_FALSE(env_->ExceptionCheck());
        }
    }

    // Every JNI call of the fixture goes through here, so -Xcheck:jni sees each one checked.
    template <typename T>
    T checked(T value) {
        // The JNI call was made while the argument was evaluated, so its exception is seen here
        // before another JNI call follows. The failure is not fatal: the caller goes on with
        // whatever the call returned, often null, and must assert on it where that matters.
        if (env_->ExceptionCheck()) {
            env_->ExceptionDescribe();
            env_->ExceptionClear();
            ADD_FAILURE() << "the test's own JNI call threw";
        }
        return value;
    }

    // In Java this is new URLClassLoader(new URL[] {new File(dir).toURI().toURL()}). File.toURI
    // ends the address of an existing directory with a slash, and URLClassLoader needs that slash
    // to read it as a folder of classes and not as a jar.
    jobject makeLoader(const char* dir) {
        jclass fileClass = checked(env_->FindClass("java/io/File"));
        jobject file = checked(env_->NewObject(fileClass, checked(env_->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V")),
                                               checked(env_->NewStringUTF(dir))));
        jobject uri = checked(env_->CallObjectMethod(file, checked(env_->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"))));
        jclass uriClass = checked(env_->FindClass("java/net/URI"));
        jobject url = checked(env_->CallObjectMethod(uri, checked(env_->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"))));
        jclass urlClass = checked(env_->FindClass("java/net/URL"));
        // The third argument fills the array's single slot, so no separate store is needed.
        jobjectArray urls = checked(env_->NewObjectArray(1, urlClass, url));
        jclass loaderClass = checked(env_->FindClass("java/net/URLClassLoader"));
        return checked(env_->NewObject(loaderClass, checked(env_->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V")), urls));
    }

    // A class of the host's package, or of `package` when one is given ("" for a full name).
    jclass loadClass(const std::string& name, const std::string& package = kPackage) {
        // Asks loader_ itself, since FindClass would use another loader. A name it cannot find
        // throws ClassNotFoundException, which checked() turns into a test failure and a null
        // result.
        jclass loaderClass = checked(env_->FindClass("java/lang/ClassLoader"));
        jmethodID load = checked(env_->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"));
        // "CallLog" becomes "com.borin.game.CallLog", while "standin.Device" with an empty package
        // stays as it is.
        jstring dotted = checked(env_->NewStringUTF((package.empty() ? name : package + "." + name).c_str()));
        return static_cast<jclass>(checked(env_->CallObjectMethod(loader_, load, dotted)));
    }

    JNIEnv* env_ = nullptr;
    bool framePushed_ = false;
    // loader_ and anchor_ are local references in the frame startHost pushed, so they are valid
    // until TearDown pops it and must not be kept beyond the test.
    jobject loader_ = nullptr;
    jobject anchor_ = nullptr;
    // Declared before log_, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    engine::Trace trace_;
    engine::Log log_{trace_};
    std::vector<std::string> lines_;
    std::unique_ptr<native::JniHost> host_;
};

// The test's own host classes, which record each call and answer as told.
class JniHostTest : public JvmFixture {
protected:
    void SetUp() override {
        startHost(BORIN_TEST_JAVA_CLASSES);
        // An ASSERT inside startHost returns from startHost alone. Without this check SetUp would
        // go on and call JNI through a null env_ or loader_.
        if (HasFatalFailure()) return;
        callLog_ = loadClass("CallLog");
        ASSERT_NE(callLog_, nullptr);
        // Empties the record, so that a test sees just the calls it makes itself.
        takeCalls();
    }

    void TearDown() override {
        if (callLog_) failIn("");
        JvmFixture::TearDown();
    }

    // What the Java host classes recorded since the last take.
    std::vector<std::string> takeCalls() {
        jmethodID take = checked(env_->GetStaticMethodID(callLog_, "take", "()Ljava/lang/String;"));
        auto text = static_cast<jstring>(checked(env_->CallStaticObjectMethod(callLog_, take)));
        // The characters belong to the JVM until they are released, so they are copied into joined
        // first. Deleting the string reference as well keeps a test with many takes from filling
        // the local frame.
        const char* chars = checked(env_->GetStringUTFChars(text, nullptr));
        std::string joined = chars;
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        return testing_support::splitCalls(joined);
    }

    // Fits static methods of CallLog that take one String and return nothing; another shape would
    // need its own signature and call function.
    void callLogStatic(const char* method, const std::string& value) {
        jmethodID id = checked(env_->GetStaticMethodID(callLog_, method, "(Ljava/lang/String;)V"));
        jstring text = checked(env_->NewStringUTF(value.c_str()));
        env_->CallStaticVoidMethod(callLog_, id, text);
        // A void call has no result to wrap, so a dummy zero runs the exception check.
        checked(0);
        env_->DeleteLocalRef(text);
    }
    void install(const std::string& game) { callLogStatic("install", game); }
    // Names a method that is to throw IllegalStateException when the bridge calls it, which is how
    // the tests get a Java exception on demand.
    void failIn(const std::string& method) { callLogStatic("failIn", method); }

    jclass callLog_ = nullptr;
};

}  // namespace

namespace {

// "BridgeJNI.sendMsgToTimeLine(7)": how the test's Java classes record a call.
std::string recorded(const HostOperation& op) {
    // Arguments are written as JSON and joined by commas without spaces; an operation without
    // arguments gives "BridgeJNI.rate()".
    std::string args;
    for (const json& value : op.args) args += (args.empty() ? "" : ",") + value.dump();
    return op.hostClass + "." + op.method + "(" + args + ")";
}

// The fixture already derives from testing::Test through JniHostTest, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class JniOperation : public JniHostTest, public ::testing::WithParamInterface<HostOperation> {};

TEST_P(JniOperation, ReachesItsJavaMethodWithItsArguments) {
    const HostOperation& op = GetParam();
    op.invoke(*host_);
    // ElementsAre asks for exactly this one record, so a call that arrives twice or sets off
    // another one fails too.
    EXPECT_THAT(takeCalls(), ElementsAre(recorded(op)));
    EXPECT_THAT(lines_, IsEmpty());
    EXPECT_FALSE(env_->ExceptionCheck());
}

// The method name becomes the test's name, so it must be unique in the list and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Android, JniOperation, ::testing::ValuesIn(testing_support::hostOperationsOf(true)),
                         [](const ::testing::TestParamInfo<HostOperation>& info) { return info.param.method; });

// The Android project's own BridgeJNI and AppActivity, compiled against stand-ins for the Android API
// and SDL that record what the app asks of the system (standin.Device), with the app's own strings.
class ShippedJavaHost : public JvmFixture {
protected:
    void SetUp() override {
        startHost(BORIN_ANDROID_JAVA_CLASSES);
        if (HasFatalFailure()) return;
        device_ = loadClass("standin.Device", "");
        ASSERT_NE(device_, nullptr);
        // The path is joined from string literals at compile time, so BORIN_ANDROID_RES must be a
        // quoted literal. The share texts expected below depend on the strings in this file.
        callDevice("useStrings", "(Ljava/lang/String;)V", BORIN_ANDROID_RES "/values/strings.xml");
        reset(true);
    }

    // A static method of standin.Device taking nothing, a boolean or a text; an int answer, if any.
    int callDevice(const char* method, const char* signature, const char* text = nullptr, bool flag = false) {
        // The arguments choose the call: a text means a void method taking a String, "(Z)V" one
        // taking a boolean, and the rest are called as returning int. The signature must agree
        // with that choice, so a "()V" method does not fit here.
        jmethodID id = checked(env_->GetStaticMethodID(device_, method, signature));
        int answer = 0;
        if (text) {
            jstring value = checked(env_->NewStringUTF(text));
            env_->CallStaticVoidMethod(device_, id, value);
            env_->DeleteLocalRef(value);
        } else if (std::string(signature) == "(Z)V") {
            env_->CallStaticVoidMethod(device_, id, static_cast<jboolean>(flag));
        } else {
            answer = env_->CallStaticIntMethod(device_, id);
        }
        // One check serves the three branches, because DeleteLocalRef is among the JNI functions
        // allowed while an exception is pending.
        checked(0);
        return answer;
    }
    void reset(bool activityRunning) { callDevice("reset", "(Z)V", nullptr, activityRunning); }
    void install(const char* package) { callDevice("install", "(Ljava/lang/String;)V", package); }
    void nothingOpens(const char* scheme) { callDevice("nothingOpens", "(Ljava/lang/String;)V", scheme); }
    // Runs the work waiting for the UI thread and returns how many pieces ran: 1 after a single
    // store or share operation, 0 when nothing was posted.
    int runUiThread() { return callDevice("runUiThread", "()I"); }

    // What the app asked of the system since the last take.
    std::vector<std::string> takeEvents() {
        jmethodID take = checked(env_->GetStaticMethodID(device_, "take", "()Ljava/lang/String;"));
        auto text = static_cast<jstring>(checked(env_->CallStaticObjectMethod(device_, take)));
        const char* chars = checked(env_->GetStringUTFChars(text, nullptr));
        std::string joined = chars;
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        return testing_support::splitCalls(joined);
    }

    jclass device_ = nullptr;
};

std::string storePage(const std::string& package) {
    return "startActivity Intent{act=android.intent.action.VIEW dat=market://details?id=" + package + "}";
}

std::string scoreShare(const std::string& score) {
    return "startActivity Intent{act=android.intent.action.CHOOSER extras{android.intent.extra.INTENT=Intent{"
           "act=android.intent.action.SEND typ=text/plain extras{android.intent.extra.TEXT=I scored " +
           score +
           " in Borin! https://play.google.com/store/apps/details?id=com.borin.game}}, "
           "android.intent.extra.TITLE=Share your score}}";
}

struct ShippedOperation {
    std::string method;
    std::vector<std::string> events;  // what reaches the system, on the UI thread
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace; it
// makes a failure show the method's name and not the struct's raw bytes.
void PrintTo(const ShippedOperation& op, std::ostream* out) { *out << op.method; }

// Every operation but the install queries (below), with what it must ask of Android.
const ShippedOperation kShippedOperations[] = {
    {"showInterstritial", {"log I Borin: adverts: no advert SDK yet, no interstitial"}},
    {"hideAds", {"log I Borin: adverts: no advert SDK yet, no banner to hide"}},
    {"showAds", {"log I Borin: adverts: no advert SDK yet, no banner to show"}},
    {"rate", {storePage("com.borin.game")}},
    {"gotoMore", {"startActivity Intent{act=android.intent.action.VIEW dat=market://search?q=pub:Borin%20Games}"}},
    // The Chinese players' share and everyone else's: the system's share sheet with the score (the
    // text's language comes from the device's locale, through values-zh).
    {"sendMsgToTimeLine", {scoreShare("7")}},
    {"sendMsgToFaceBook", {scoreShare("0")}},
    {"rateMARLO", {storePage("com.borin.marlo")}},
    {"ratePENDA", {storePage("com.borin.penda")}},
    {"rateRUBIN", {storePage("com.borin.rubin")}},
    {"rateVELTA", {storePage("com.borin.velta")}},
    {"rateDACOR", {storePage("com.borin.dacor")}},
};

class ShippedJavaOperation : public ShippedJavaHost, public ::testing::WithParamInterface<ShippedOperation> {};

// The game's thread only hands the work over: the system is asked on the UI thread.
TEST_P(ShippedJavaOperation, AsksAndroidForWhatItsNameSays) {
    const ShippedOperation& expected = GetParam();
    // Guards against a table entry whose name no operation has: the loop would then invoke
    // nothing, and this says so plainly.
    bool found = false;
    for (const HostOperation& op : testing_support::hostOperationsOf(true)) {
        if (op.method != expected.method) continue;
        found = true;
        op.invoke(*host_);
    }
    ASSERT_TRUE(found);
    EXPECT_THAT(lines_, IsEmpty());
    // The advert operations just write a log line, at once and on the calling thread, so the
    // checks for work handed to the UI thread are skipped for them.
    const bool adverts = expected.method.find("Ads") != std::string::npos || expected.method == "showInterstritial";
    if (!adverts) {
        EXPECT_THAT(takeEvents(), IsEmpty()) << "nothing may happen on the game's thread";
        EXPECT_EQ(runUiThread(), 1);
    }
    // For the other operations the take above has already emptied the record, so what is compared
    // here came from the UI thread alone.
    EXPECT_EQ(takeEvents(), expected.events);
}

INSTANTIATE_TEST_SUITE_P(Android, ShippedJavaOperation, ::testing::ValuesIn(kShippedOperations),
                         [](const ::testing::TestParamInfo<ShippedOperation>& info) { return info.param.method; });

TEST_F(ShippedJavaHost, StorePagesOpenInTheBrowserWithoutAStoreApp) {
    // With no app for market links, each page should leave three records in order: the market
    // attempt, the warning, and the https address. Two pages make the six elements below.
    nothingOpens("market");
    native::BridgeJNI(*host_).rateVELTA();
    native::BridgeJNI(*host_).gotoMore();
    runUiThread();
    EXPECT_THAT(takeEvents(),
                ElementsAre(storePage("com.borin.velta"),
                            "log W Borin: nothing on the device opens Intent{act=android.intent.action.VIEW "
                            "dat=market://details?id=com.borin.velta}",
                            "startActivity Intent{act=android.intent.action.VIEW "
                            "dat=https://play.google.com/store/apps/details?id=com.borin.velta}",
                            HasSubstr("market://search?q=pub:Borin%20Games"), HasSubstr("nothing on the device opens"),
                            "startActivity Intent{act=android.intent.action.VIEW "
                            "dat=https://play.google.com/store/apps/developer?id=Borin%20Games}"));
    EXPECT_THAT(lines_, IsEmpty());
}

// Each install query asks the package manager for its own game, and only that game.
TEST_F(ShippedJavaHost, InstallQueriesAskThePackageManagerForTheirGame) {
    // One installed game among five: a query that asked for a neighbour's package would show up in
    // the answers or in the recorded package names.
    install("com.borin.rubin");
    native::AppActivity activity(*host_);
    EXPECT_EQ(activity.isAppInstalledMARLO(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledRUBIN(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledVELTA(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledPENDA(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledDACOR(), std::optional<bool>(false));
    // The records are there without runUiThread, because a query has to return its answer and so
    // asks on the calling thread.
    EXPECT_THAT(takeEvents(), ElementsAre("getPackageInfo com.borin.marlo 0", "getPackageInfo com.borin.rubin 0",
                                          "getPackageInfo com.borin.velta 0", "getPackageInfo com.borin.penda 0",
                                          "getPackageInfo com.borin.dacor 0"));
    EXPECT_THAT(lines_, IsEmpty());
}

// Before SDL's activity runs there is nothing to ask: every operation returns, with a log line, and
// the install queries answer "installed", so that no icon advertises a game the player may have.
TEST_F(ShippedJavaHost, WithoutAnActivityEveryOperationReturns) {
    reset(false);
    for (const HostOperation& op : testing_support::hostOperationsOf(true)) {
        SCOPED_TRACE(op.hostClass + "." + op.method + " " + op.signature);
        lines_.clear();
        op.invoke(*host_);
        // The Java side reports the lack of an activity in Android's log, which takeEvents reads
        // at the end. For the bridge the call returned normally, so its own log stays empty.
        EXPECT_THAT(lines_, IsEmpty());
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(runUiThread(), 0);
    native::AppActivity activity(*host_);
    EXPECT_EQ(activity.isAppInstalledMARLO(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledDACOR(), std::optional<bool>(true));
    EXPECT_THAT(takeEvents(), Contains(HasSubstr("log E Borin: no activity")));
}

TEST_F(JniHostTest, HostClassesAreFoundOnlyThroughTheAnchorsLoader) {
    // Called without checked(), since the exception is the expected result. It has to be cleared
    // before the next JNI call, which may not be made with one pending.
    EXPECT_EQ(env_->FindClass("com/borin/game/BridgeJNI"), nullptr);
    ASSERT_TRUE(env_->ExceptionCheck());
    env_->ExceptionClear();

    native::BridgeJNI(*host_).rate();
    EXPECT_THAT(takeCalls(), ElementsAre("BridgeJNI.rate()"));
}

// The answer has three states: MARLO was installed and gives true, RUBIN was not and gives false,
// and VELTA threw and gives no value, with one error line.
TEST_F(JniHostTest, InstallQueriesAnswerFalseOnlyForAGameThatIsMissing) {
    install("MARLO");
    install("PENDA");
    failIn("isAppInstalledVELTA");
    native::AppActivity activity(*host_);
    EXPECT_EQ(activity.isAppInstalledMARLO(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledRUBIN(), std::optional<bool>(false));
    EXPECT_EQ(activity.isAppInstalledVELTA(), std::nullopt) << "a query that threw has no answer";
    EXPECT_EQ(activity.isAppInstalledPENDA(), std::optional<bool>(true));
    EXPECT_EQ(activity.isAppInstalledDACOR(), std::optional<bool>(false));
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("AppActivity.isAppInstalledVELTA ()Z: threw "
                                              "java.lang.IllegalStateException: told to fail in isAppInstalledVELTA")));
}

// The game's Android platform over the JVM: what the scenes ask reaches the Java host classes, and
// a sibling game counts as not installed only when Java says so, not when the query threw.
TEST_F(JniHostTest, AndroidPlatformReachesTheJavaHostClasses) {
    testing_support::PlatformOverHost android(*host_, log_, trace_, engine::TargetPlatform::Android);
    Platform& platform = *android.platform;
    // The language picks the Java method: Chinese goes to sendMsgToTimeLine, Other to
    // sendMsgToFaceBook. The different scores, 5 and 6, show which call became which.
    platform.share(5, engine::Language::Chinese);
    platform.share(6, engine::Language::Other);
    platform.openSibling(Sibling::Penda);
    platform.rateFromPrompt();
    EXPECT_THAT(takeCalls(), ElementsAre("BridgeJNI.sendMsgToTimeLine(5)", "BridgeJNI.sendMsgToFaceBook(6)",
                                         "BridgeJNI.ratePENDA()", "BridgeJNI.rate()"));

    install("MARLO");
    failIn("isAppInstalledVELTA");
    EXPECT_FALSE(platform.siblingNotInstalled(Sibling::Marlo));
    EXPECT_TRUE(platform.siblingNotInstalled(Sibling::Rubin));
    // Velta's query threw, so there is no answer, and that must not be taken for "not installed";
    // Rubin's plain false is what counts as that.
    EXPECT_FALSE(platform.siblingNotInstalled(Sibling::Velta));
    EXPECT_THAT(lines_, ElementsAre(HasSubstr("isAppInstalledVELTA ()Z: threw")));
    EXPECT_THAT(android.opened, IsEmpty()) << "Android opens its store pages in Java";
}

// A row holds the test name, class, method, signature, arguments, the method told to throw, and
// the expected reason. Braces round one value make a JSON array, so {1} is [1]. 4294967296 is 2 to
// the 32nd and would become 0 if cut to a 32-bit int. showInterstitial finds no method because the
// Java name is spelled showInterstritial.
const FailedCall kFailedCalls[] = {
    {"MissingClass", "NoSuchHost", "rate", "()V", json::array(), "", "no class com.borin.game.NoSuchHost"},
    {"MissingMethod", "BridgeJNI", "showInterstitial", "()V", json::array(), "", "no such static method"},
    {"OtherSignature", "BridgeJNI", "rate", "(I)V", {1}, "", "no such static method"},
    {"JavaException", "BridgeJNI", "sendMsgToFaceBook", "(I)V", {3}, "sendMsgToFaceBook",
     "threw java.lang.IllegalStateException"},
    {"SignatureTheBridgeCannotMake", "BridgeJNI", "rate", "(J)V", {1}, "", "the bridge cannot make calls of this signature"},
    {"ArgumentBeyondAnInt", "BridgeJNI", "sendMsgToTimeLine", "(I)V", {4294967296LL}, "",
     "arguments [4294967296] do not fit the signature"},
    {"ArgumentNotAnInt", "BridgeJNI", "sendMsgToTimeLine", "(I)V", {"7"}, "", "arguments [\"7\"] do not fit"},
    {"ArgumentsForAMethodWithout", "BridgeJNI", "rate", "()V", {1}, "", "arguments [1] do not fit"},
};

class JniFailedCall : public JniHostTest, public ::testing::WithParamInterface<FailedCall> {};

TEST_P(JniFailedCall, IsOneErrorLineAndLeavesTheBridgeWorking) {
    const FailedCall& bad = GetParam();
    failIn(bad.failIn);
    const std::string shown = bad.hostClass + "." + bad.method + " " + bad.signature;
    // The call is made twice because the second may take another path through the bridge, using
    // what the first looked up; it must fail in the same way, again with a single line.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "first call" : "second call, from what was looked up");
        lines_.clear();
        EXPECT_EQ(host_->call(bad.hostClass, bad.method, bad.signature, bad.args), std::nullopt);
        EXPECT_FALSE(env_->ExceptionCheck());
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_THAT(lines_[0], HasSubstr("host: " + shown + ": " + bad.reason));
    }
    failIn("");
    // Drops whatever the failing calls recorded, so that the last check sees just the good call.
    takeCalls();
    native::BridgeJNI(*host_).sendMsgToFaceBook(9);
    EXPECT_THAT(takeCalls(), ElementsAre("BridgeJNI.sendMsgToFaceBook(9)"));
}

INSTANTIATE_TEST_SUITE_P(Android, JniFailedCall, ::testing::ValuesIn(kFailedCalls),
                         [](const ::testing::TestParamInfo<FailedCall>& info) { return info.param.name; });

TEST_F(JniHostTest, ManyCallsLeaveNoReferenceOrExceptionBehind) {
    // This query throws once a round, which adds one error line to those of the two bad calls
    // below: 3 lines in each of 50 rounds make the 150 expected.
    failIn("isAppInstalledDACOR");
    for (int round = 0; round < 50; ++round) {
        for (const HostOperation& op : testing_support::hostOperationsOf(true)) op.invoke(*host_);
        host_->call("NoSuchHost", "rate", "()V", json::array());
        host_->call("BridgeJNI", "showInterstitial", "()V", json::array());
    }
    // The throwing query is counted too, so its call is recorded although it fails; the two bad
    // calls reach no Java method and add nothing.
    EXPECT_EQ(takeCalls().size(), 50 * testing_support::hostOperationsOf(true).size());
    EXPECT_EQ(lines_.size(), 150u);
    // The output covers the whole process, so a JNI warning caused by a test that ran earlier
    // fails this one as well; the full text is printed to help find it.
    EXPECT_THAT(jvmOutput(), Not(HasSubstr("WARNING"))) << jvmOutput();
}

// Builds its own log and host instead of using the fixture, whose startHost insists on an anchor.
TEST(JniHostWithoutAnchor, FailsEveryCallWithAnErrorLine) {
    JNIEnv* env = jvmEnv();
    ASSERT_NE(env, nullptr);
    engine::Trace trace;
    engine::Log log{trace};
    std::vector<std::string> lines;
    log.setSink([&lines](const std::string& line) { lines.push_back(line); });
    // A null anchor gives the host no class loader to find classes with. Construction and one call
    // together leave two lines: "no activity", then the failed call's own line.
    native::JniHost host(log, env, nullptr, kPackage);
    EXPECT_EQ(host.call("BridgeJNI", "rate", "()V", json::array()), std::nullopt);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("no activity"), HasSubstr("BridgeJNI.rate ()V: no class loader")));
    EXPECT_FALSE(env->ExceptionCheck());
}

}  // namespace
