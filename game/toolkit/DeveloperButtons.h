#pragma once
// ButtonInspector marks a parameterless method of a reflected component as a
// developer button. C++ has no attributes that carry values, so a mark is a
// registration next to the component's reflection, in a .cpp file:
//
//     BUTTON_INSPECTOR(LoopSFXController, Play_sound);
//     BUTTON_INSPECTOR(MiniGameHandler, LoadMiniGame_test, ButtonInspector("Load", ButtonWorkMode::RuntimeOnly));
//
// A developer tool (a debug menu, say) lists the buttons of a component with
// buttonsFor() and runs one with press(), which calls the method through the
// component's reflection.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "game/toolkit/ButtonWorkMode.h"

namespace engine {
class Component;
}

class ButtonInspector {
  public:
    std::string buttonName;  // shown instead of the method name when set
    ButtonWorkMode mode = ButtonWorkMode::Both;
    std::vector<std::any> args;

    // Every combination of the three, in the order (buttonName, mode, args);
    // what is not given keeps its default.
    ButtonInspector() = default;
    ButtonInspector(std::string buttonName, ButtonWorkMode mode, std::vector<std::any> args);
    explicit ButtonInspector(std::string buttonName);
    explicit ButtonInspector(ButtonWorkMode mode);
    explicit ButtonInspector(std::vector<std::any> args);
    ButtonInspector(std::string buttonName, ButtonWorkMode mode);
    ButtonInspector(ButtonWorkMode mode, std::vector<std::any> args);
    ButtonInspector(std::string buttonName, std::vector<std::any> args);

    // A marked method; see below.
    struct Marked;

    // Records a mark; used by BUTTON_INSPECTOR during start-up.
    static bool mark(const char* component, const char* method, ButtonInspector button);
    // Every mark, in the order of registration.
    static const std::vector<Marked>& marks();
    // The marks of this component's type offered where we are: in the running
    // game (`inGame`) or in a tool.
    static std::vector<Marked> buttonsFor(const engine::Component& component, bool inGame);
    static bool offeredInGame(ButtonWorkMode mode);
    static bool offeredInTools(ButtonWorkMode mode);
    // Whether the tool should ask before running the button.
    static bool asksFirst(ButtonWorkMode mode);
    // Calls the marked method on `component`. False, with the reason in the
    // log, when the component is not of the marked type or the method is not a
    // reflected parameterless method.
    static bool press(engine::Component& component, const Marked& button);
};

// A marked method: the reflected component type's name and the method's.
struct ButtonInspector::Marked {
    std::string component;
    std::string method;
    ButtonInspector button;
    // buttonName, or the method's name when that is empty.
    const std::string& label() const { return button.buttonName.empty() ? method : button.buttonName; }
};

#define BUTTON_INSPECTOR_CAT_(a, b) a##b
#define BUTTON_INSPECTOR_CAT(a, b) BUTTON_INSPECTOR_CAT_(a, b)
#define BUTTON_INSPECTOR(Type, method, ...)                                                   \
    [[maybe_unused]] static const bool BUTTON_INSPECTOR_CAT(buttonInspectorMark_, __LINE__) = \
        ::ButtonInspector::mark(#Type, #method, ::ButtonInspector(__VA_ARGS__))
