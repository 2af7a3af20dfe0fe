#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class JavaObject;

// A value passed to or returned by Java: nothing (void or null), bool, int, float, text or object.
using JavaValue = std::variant<std::monostate, bool, int32_t, float, std::string, std::shared_ptr<JavaObject>>;
using JavaArgs = std::vector<JavaValue>;
using JavaMethod = std::function<JavaValue(const JavaArgs&)>;

// Raised by a Java call that fails; its message is the Java exception's.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Java object, or a class with its static members. Methods are looked up by name; a call with
// the wrong arguments is the method's own failure to raise.
class JavaObject {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}

    const std::string& className() const { return className_; }
    void Define(const std::string& method, JavaMethod body);
    JavaValue Call(const std::string& method, const JavaArgs& args = {});
    void SetField(const std::string& name, JavaValue value);
    JavaValue GetField(const std::string& name);

private:
    std::string className_;
    std::mutex mutex_;
    std::map<std::string, JavaMethod> methods_;
    std::map<std::string, JavaValue> fields_;
};

// The phone's Java layer, run on the desktop: classes by name, their static and instance calls,
// static fields, the activity's UI thread and its display metrics. Whatever plays the Java side
// defines its classes here.
class JavaBridge {
public:
    static void DefineClass(std::shared_ptr<JavaObject> cls);
    static void RemoveClass(const std::string& name);
    // The class of that name; a missing one throws JavaException ("ClassNotFoundException").
    static std::shared_ptr<JavaObject> FindClass(const std::string& name);
    static JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args = {});
    static JavaValue GetStatic(const std::string& className, const std::string& field);

    // The activity's "run on the UI thread": actions run in the order posted on a thread of their
    // own. An action that throws is logged; the thread goes on with the next.
    static void RunOnUiThread(std::function<void()> action);
    // Waits until every action posted so far has run (the frame loop calls it once per frame, so
    // that runs stay deterministic).
    static void WaitForUiThread();
    static bool IsUiThread();

    // The activity's display density (pixels per dp): the set value, else the screen's dpi / 160.
    // Throws JavaException while a failure is scripted.
    static float DisplayDensity();
    static void SetDisplayDensity(std::optional<float> density);
    // Every later read of the display metrics throws with this message (none: reads work again).
    static void FailDisplayMetrics(std::optional<std::string> message);

    // Waits for the UI thread, then forgets every class, density and failure (tests).
    static void Reset();
};

// The argument at `i` of a Java call as a T; a missing one or one of another type fails as Java's
// own call would (for the classes that play the Java side).
template <class T>
T JavaArg(const JavaArgs& args, size_t i) {
    if (i >= args.size()) throw JavaException("java.lang.IllegalArgumentException: missing argument " + std::to_string(i));
    if (const T* v = std::get_if<T>(&args[i])) return *v;
    throw JavaException("java.lang.IllegalArgumentException: wrong type of argument " + std::to_string(i));
}

// Reads of Java answers: a value of another type reads as the fallback.
template <class T>
T JavaAs(const JavaValue& v, T fallback = T{}) {
    if (const T* p = std::get_if<T>(&v)) return *p;
    return fallback;
}

} // namespace Engine
