#pragma once
// Reveals a label's text one character at a time (the typewriter), or runs
// a looping reveal of its laid-out characters.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/text/line_text.h"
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
    void onDestroy() override;

  private:
    // One typing of a text. A change of language retypes it in the new
    // language from as far through the line as it had got.
    struct Run {
        std::u16string chars;
        std::size_t typed = 0;
        engine::LineRef line;   // the label's, given back once the whole text shows
        bool revealing = true;  // still adding characters (its last pause does not count)
    };
    void onLanguageChanged();
    // Gives the label the run's line back (the run keeps none after).
    void showWhole(Run& run);
    engine::RoutineHandle typing_;  // of run_
    std::string shown_;             // the label's next text, its room kept from line to line
    std::shared_ptr<Run> run_;      // the latest
    std::uint64_t languageListener_ = 0;
};
