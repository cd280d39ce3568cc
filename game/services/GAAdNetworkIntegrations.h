#pragma once
// The integration points between the analytics layer and the advert
// mediation networks, one class per network. This game shows no adverts:
// every hook is inert, a listener given to ListenForImpressions is dropped
// and never called.

#include <functional>
#include <string>

#include "engine/core/component.h"

class GAAdMobIntegration {};

class GAAequusIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string, std::string)>) {}
};

class GAFyberIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};

class GAHyperBidIntegration : public engine::Component {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};

class GAIronSourceIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};

class GAMaxIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};

class GAMopubIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};

class GATopOnIntegration {
  public:
    static void ListenForImpressions(std::function<void(std::string)>) {}
};
