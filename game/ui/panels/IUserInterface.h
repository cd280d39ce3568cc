#pragma once
// The contract of panels that want a set-up call after creation, looked up on
// the root of the new panel. A panel implements both; the one it does not
// use does nothing.

class DialogueData;

class IUserInterface {
  public:
    virtual ~IUserInterface() = default;
    virtual void Init() = 0;
    virtual void Init(const DialogueData& data) = 0;
};
