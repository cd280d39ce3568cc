/*
 * Keeps one program-wide list of methods marked as developer buttons, tells which of them a
 * component offers in the game or in tools, and runs one on request. Marks hold the component and
 * method as text, which is matched against reflection only when buttons are listed or pressed. A
 * marked method must therefore also be reflected under the same name before its button can run.
 */
#include "game/toolkit/DeveloperButtons.h"

#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/content/reflection.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

ENGINE_REFLECT_ENUM(ButtonWorkMode, {{"EditorOnly", ButtonWorkMode::EditorOnly},
                                     {"RuntimeOnly", ButtonWorkMode::RuntimeOnly},
                                     {"EditorOnlyAndAsk", ButtonWorkMode::EditorOnlyAndAsk},
                                     {"RuntimeOnlyAndAsk", ButtonWorkMode::RuntimeOnlyAndAsk},
                                     {"Both", ButtonWorkMode::Both},
                                     {"BothAndAsk", ButtonWorkMode::BothAndAsk}});

namespace {
std::vector<ButtonInspector::Marked>& registry() {
    // Built on first use, so marks made while other files' static objects are being initialised
    // find a ready list.
    static std::vector<ButtonInspector::Marked> marks;
    return marks;
}

// Components added from code carry no reflected type of their own.
const engine::ComponentType* typeOf(const engine::Component& c) {
    if (const engine::ComponentType* t = c.reflectedType()) return t;
    // The typeid of a polymorphic reference names the object's actual class, so this looks up the
    // derived component and not the base.
    return engine::TypeRegistry::instance().component(std::type_index(typeid(c)));
}
}  // namespace

ButtonInspector::ButtonInspector(std::string buttonName_, ButtonWorkMode mode_, std::vector<std::any> args_)
    : buttonName(std::move(buttonName_)), mode(mode_), args(std::move(args_)) {}
ButtonInspector::ButtonInspector(std::string buttonName_) : buttonName(std::move(buttonName_)) {}
ButtonInspector::ButtonInspector(ButtonWorkMode mode_) : mode(mode_) {}
ButtonInspector::ButtonInspector(std::vector<std::any> args_) : args(std::move(args_)) {}
ButtonInspector::ButtonInspector(std::string buttonName_, ButtonWorkMode mode_)
    : buttonName(std::move(buttonName_)), mode(mode_) {}
ButtonInspector::ButtonInspector(ButtonWorkMode mode_, std::vector<std::any> args_)
    : mode(mode_), args(std::move(args_)) {}
ButtonInspector::ButtonInspector(std::string buttonName_, std::vector<std::any> args_)
    : buttonName(std::move(buttonName_)), args(std::move(args_)) {}

// Marks are appended without a check for duplicates, so a method marked twice shows two buttons.
// The constant result lets a call serve as the initialiser of a static variable.
bool ButtonInspector::mark(const char* component, const char* method, ButtonInspector button) {
    registry().push_back({component, method, std::move(button)});
    return true;
}

const std::vector<ButtonInspector::Marked>& ButtonInspector::marks() {
    // A reference to the live list: a later mark can move its elements, so do not hold pointers
    // into it.
    return registry();
}

bool ButtonInspector::offeredInGame(ButtonWorkMode mode) {
    switch (mode) {
        case ButtonWorkMode::RuntimeOnly:
        case ButtonWorkMode::RuntimeOnlyAndAsk:
        case ButtonWorkMode::Both:
        case ButtonWorkMode::BothAndAsk:
            return true;
        // A number outside the enum, which a cast can produce, is offered nowhere.
        default:
            return false;
    }
}

bool ButtonInspector::offeredInTools(ButtonWorkMode mode) {
    switch (mode) {
        case ButtonWorkMode::EditorOnly:
        case ButtonWorkMode::EditorOnlyAndAsk:
        case ButtonWorkMode::Both:
        case ButtonWorkMode::BothAndAsk:
            return true;
        default:
            return false;
    }
}

// This only answers the question. press does not ask by itself, so the caller has to do so first.
bool ButtonInspector::asksFirst(ButtonWorkMode mode) {
    return mode == ButtonWorkMode::EditorOnlyAndAsk || mode == ButtonWorkMode::RuntimeOnlyAndAsk ||
           mode == ButtonWorkMode::BothAndAsk;
}

// Returns copies in the order of marking, which stay valid if the list grows. The result is empty
// for a component without a reflected type. Names must match exactly, so a mark on a base class is
// not offered for a class derived from it.
std::vector<ButtonInspector::Marked> ButtonInspector::buttonsFor(const engine::Component& component, bool inGame) {
    std::vector<Marked> out;
    const engine::ComponentType* type = typeOf(component);
    if (!type) return out;
    for (const Marked& m : registry()) {
        if (m.component != type->name) continue;
        if (inGame ? offeredInGame(m.button.mode) : offeredInTools(m.button.mode)) out.push_back(m);
    }
    return out;
}

// The mode is not looked at here; offering the button in the right place is up to the caller. Both
// refusals are logged and return false before anything runs.
bool ButtonInspector::press(engine::Component& component, const Marked& button) {
    const engine::ComponentType* type = typeOf(component);
    std::string where =
        component.object().displayText() + ": developer button " + button.component + "." + button.method;
    // This must come before the call below, which passes the component as an untyped pointer: the
    // name match is what ties the method to this object.
    if (!type || type->name != button.component) {
        engine::Log::error(where + " does not belong to this component (" + (type ? type->name : "unreflected") + ").");
        return false;
    }
    const engine::MethodInfo* method = type->findMethod(button.method);
    // The call hands over an empty argument, so a method that expects one is refused.
    if (!method || method->argument != engine::ArgumentKind::None) {
        engine::Log::error(where +
                           " is not a reflected method without arguments; reflect it with "
                           "type.method(\"" +
                           button.method + "\", ...).");
        return false;
    }
    method->invoke(static_cast<void*>(&component), {});
    return true;
}
