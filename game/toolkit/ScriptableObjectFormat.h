#pragma once
// A declared data asset without fields. Its start-up and per-frame steps do
// nothing, and nothing calls them.

struct ScriptableObjectFormat {
    void Start() {}
    void Update() {}
};
