#pragma once
// Reveals a label's text one character at a time (the typewriter), or runs
// a looping reveal of its laid-out characters.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text_mesh_label.h"

class TypeEffect : public engine::Component {
public:
    engine::Handle<engine::TextMeshLabel> m_text;  // the label of this object, taken on the first frame
    std::u16string charA;                          // the text being revealed, as 16-bit code units
    // Authored: types out whatever the label holds on the first frame (a
    // bubble filled in when it is made). Until then the label draws nothing.
    bool typeOnStart = false;

    void StartShowingText();
    // One more character every 0.03 s, then a 0.05 s pause.
    engine::Routine TypeText();
    // Whether the last typewriter run started is still adding characters.
    bool IsTyping() const;
    // Ends that run now with its whole text shown; nothing while none types.
    // (An older run started on the same label goes on as it was.)
    void ShowWholeText();
    // Visible characters 0..all at 0.05 s steps, the whole text for 1.05 s, again.
    engine::Routine RevelEffect();
    void StartRevelEffect();

    void awake() override;
    void start() override;

private:
    engine::RoutineHandle typing_;
    std::u16string typed_;  // what typing_ reveals
    bool revealing_ = false;  // typing_ is still adding characters (its last pause does not count)
    unsigned runs_ = 0;       // typewriter runs started
};
