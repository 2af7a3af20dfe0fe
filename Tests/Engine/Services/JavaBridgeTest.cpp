/*
 * Checks a bridge that models Java classes in C++, runs posted actions on a UI thread of its own,
 * and passes messages by object name into the scene. Classes are JavaObject instances with named
 * methods and fields, and failures surface as JavaException with Java's wording. Messages may be
 * sent from any thread the tests use, but they are queued and reach their Receiver during
 * Runtime's Step. The fixture resets all three shared parts around each test.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"

using namespace Engine;

namespace {

class Receiver : public Behaviour {
public:
    std::vector<std::string> got;
    void OnAdEvent(const std::string& text) { got.push_back(text); }
};

struct JavaBridgeTest : ::testing::Test {
    void SetUp() override {
        Runtime::Get().Reset();
        SceneMessages::Clear();
        JavaBridge::Reset();
    }
    // The reverse of SetUp: the bridge that can send messages goes first, then the queue, then the
    // objects that the messages name.
    void TearDown() override {
        JavaBridge::Reset();
        SceneMessages::Clear();
        Runtime::Get().Reset();
    }
};

} // namespace

TEST_F(JavaBridgeTest, ClassesCallsFieldsAndFailures) {
    // Two objects share one class name: manager stands for the class and its static members,
    // object for the instance that getInstance returns.
    auto manager = std::make_shared<JavaObject>("com.example.Manager");
    auto object = std::make_shared<JavaObject>("com.example.Manager");
    // Arguments are read by position and type. std::to_string prints a float with six decimals, so
    // 0.5f ends as 0.500000.
    object->Define("describe", [](const JavaArgs& a) -> JavaValue {
        return JavaAs<std::string>(a.at(0)) + "/" + std::to_string(JavaAs<int32_t>(a.at(1))) + "/" +
               (JavaAs<bool>(a.at(2)) ? "on" : "off") + "/" + std::to_string(JavaAs<float>(a.at(3)));
    });
    manager->Define("getInstance", [object](const JavaArgs&) -> JavaValue { return object; });
    manager->Define("fail", [](const JavaArgs&) -> JavaValue { throw JavaException("java.lang.IllegalStateException"); });
    manager->SetField("VERSION", int32_t{3});
    JavaBridge::DefineClass(manager);

    const auto instance = JavaAs<std::shared_ptr<JavaObject>>(JavaBridge::CallStatic("com.example.Manager", "getInstance"));
    ASSERT_TRUE(instance);
    EXPECT_EQ(JavaAs<std::string>(instance->Call("describe", {std::string("k"), int32_t{4}, true, 0.5f})),
              "k/4/on/0.500000");
    EXPECT_EQ(JavaAs<int32_t>(JavaBridge::GetStatic("com.example.Manager", "VERSION")), 3);
    EXPECT_EQ(JavaAs<int32_t>(JavaValue(std::string("3")), -1), -1);  // a wrong type reads as the fallback

    // Turns the outcome of a call into text, with a fixed text when nothing is thrown. Only
    // JavaException is caught, so any other type fails the test.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const JavaException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([] { JavaBridge::FindClass("com.example.Missing"); }),
              "java.lang.ClassNotFoundException: com.example.Missing");
    EXPECT_EQ(message([] { JavaBridge::CallStatic("com.example.Manager", "nope"); }),
              "java.lang.NoSuchMethodError: com.example.Manager.nope");
    EXPECT_EQ(message([] { JavaBridge::GetStatic("com.example.Manager", "NOPE"); }),
              "java.lang.NoSuchFieldError: com.example.Manager.NOPE");
    // An exception thrown by a method's own body passes through with its text unchanged.
    EXPECT_EQ(message([] { JavaBridge::CallStatic("com.example.Manager", "fail"); }),
              "java.lang.IllegalStateException");
    JavaBridge::RemoveClass("com.example.Manager");
    EXPECT_EQ(message([] { JavaBridge::FindClass("com.example.Manager"); }),
              "java.lang.ClassNotFoundException: com.example.Manager");
}

TEST_F(JavaBridgeTest, UiThreadRunsPostedActionsInOrderAndSurvivesAThrow) {
    std::vector<int> order;
    bool onUi = false;
    LogCapture log;
    for (int i = 0; i < 50; ++i) {
        // i is copied because the loop moves on before the action runs. order and onUi are
        // captured by reference and written without a lock, so they may be read only after
        // WaitForUiThread returns.
        JavaBridge::RunOnUiThread([&, i] {
            if (i == 10) throw JavaException("boom");
            if (i == 0) onUi = JavaBridge::IsUiThread();
            order.push_back(i);
        });
    }
    // An empty action must be accepted and must not stop the queue or add an entry.
    JavaBridge::RunOnUiThread(nullptr);
    JavaBridge::WaitForUiThread();
    EXPECT_TRUE(onUi);
    EXPECT_FALSE(JavaBridge::IsUiThread());
    // Action 10 throws before it is recorded, which leaves 50 - 1 = 49 entries, and the ones after
    // it still run in order.
    ASSERT_EQ(order.size(), 49u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]);
    EXPECT_TRUE(log.Contains("Uncaught exception on the UI thread: boom"));
}

TEST_F(JavaBridgeTest, MessagesReachTheNamedObjectOnTheMainThreadOncePerFrame) {
    SceneMessages::Register<Receiver>("OnAdEvent", &Receiver::OnAdEvent);
    // A second registration must not call the handler twice, or each text would show up doubled in
    // got.
    SceneMessages::Register<Receiver>("OnAdEvent", &Receiver::OnAdEvent);  // again: still once
    GameObject* go = GameObject::Create("AdmobNativeBridge");
    auto* receiver = go->AddComponent<Receiver>();
    GameObject::Create("Other");
    for (int i = 0; i < 3; ++i) {
        JavaBridge::RunOnUiThread([i] { SceneMessages::Send("AdmobNativeBridge", "OnAdEvent", "e" + std::to_string(i)); });
    }
    SceneMessages::Send("Nobody", "OnAdEvent", "lost");
    SceneMessages::Send("Other", "OnAdEvent", "unhandled");
    // The capture starts after the two bad sends and still has to see their log lines, because a
    // missing object or handler is noticed on delivery, not in Send.
    LogCapture log;
    EXPECT_TRUE(receiver->got.empty());
    Runtime::Get().Step(1.0 / 60);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"e0", "e1", "e2"}));
    EXPECT_TRUE(log.Contains("SendMessage OnAdEvent: no object named Nobody"));
    EXPECT_TRUE(log.Contains("SendMessage OnAdEvent has no receiver on Other"));
    // Messages that could not be delivered are dropped, not kept for the next frame.
    EXPECT_EQ(SceneMessages::pendingCount(), 0);
}
