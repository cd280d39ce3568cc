/*
 * Picks the run's language: without --lang the localization starts from the device's locale,
 * otherwise the option must name a language it accepts.
 */
#include "apps/portlumen/run/language_start.h"

#include "apps/portlumen/cli/options.h"
#include "engine/text/localization.h"

using namespace engine;

std::string startLanguage(Engine& engine, const Options& options, const std::string& deviceLocale) {
    Localization& localization = engine.system<Localization>();
    if (options.language.empty()) {
        localization.start(deviceLocale);
        return {};
    }
    if (localization.setLanguage(options.language, false)) return {};
    std::string known;
    // Each code brings its own comma, so "or pseudo" completes the list.
    for (const auto& l : localization.languages()) known += l.code + ", ";
    return "--lang " + options.language + ": the content has no such language (" + known + "or pseudo)";
}
