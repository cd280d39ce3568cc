#pragma once
// A floating notification: shows a message, rises and vanishes.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_label.h"

class Notify : public engine::Component {
  public:
    engine::Handle<engine::TextMeshLabel> notifyMsg_text;  // authored; not written
    engine::Handle<engine::Text> notifyMsg_normaltext;     // shows the message

    // Shows `value`, starts the rise and removes the notification 1 s later.
    void EnableText(const std::string& value);
    // Rises to local y 300 in 0.8 s.
    void StartAnimation();
};
