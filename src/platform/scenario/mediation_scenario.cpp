/*
 * Registers the `mediation` command, which sets how the desktop mediation SDK will behave. check()
 * refuses a bad combination of words with an error text; the action picks a setting by the first
 * word and writes it to the SDK. The action does not repeat those tests, so a setting newly
 * allowed in check() needs its own branch there too, or it would be taken for a reward.
 */
#include "platform/scenario/mediation_scenario.h"

#include <optional>

#include "platform/mediation/desktop_mediation.h"
#include "platform/mediation/mediation_link.h"

namespace pm {

namespace {
// Matches against adTypeName's own words, so the script's kinds follow the names of the types; an
// unknown word gives nullopt.
std::optional<MediationAdType> adType(const std::string& word) {
  for (MediationAdType t :
       {MediationAdType::Interstitial, MediationAdType::Video, MediationAdType::Rewarded}) {
    if (word == adTypeName(t)) return t;
  }
  return std::nullopt;
}

std::string check(const ScenarioRunner::Args& a) {
  const std::string& what = a[0].text;
  // Reading two words untested relies on the minimum of two given at registration.
  const std::string& value = a[1].text;
  if (what == "config") {
    // The registered range of two to three words is too loose for a single setting, so each one
    // checks its exact count: `config ok` has two, `config fail TEXT` three.
    if (value == "ok") return a.size() == 2 ? "" : "mediation config ok takes nothing more";
    if (value == "fail") return a.size() == 3 ? "" : "mediation config fail needs the failure's text";
    return "mediation config takes ok or fail TEXT, not \"" + value + "\"";
  }
  if (what == "ready") {
    if (a.size() != 3) return "mediation ready needs a kind and yes or no";
    if (!adType(value)) return "unknown ad kind \"" + value + "\" (interstitial, video, rewarded)";
    if (a[2].text != "yes" && a[2].text != "no")
      return "mediation ready takes yes or no, not \"" + a[2].text + "\"";
    return "";
  }
  if (what == "reward") {
    if (a.size() != 2) return "mediation reward takes one word";
    if (value != "valid" && value != "invalid" && value != "none") {
      return "mediation reward takes valid, invalid or none, not \"" + value + "\"";
    }
    return "";
  }
  return "unknown mediation setting \"" + what + "\" (config, ready, reward)";
}
}  // namespace

void registerMediationScenarioCommands(ScenarioRunner& runner) {
  runner.addCommand("mediation", {2, 3, check, [&runner](const ScenarioRunner::Args& a) {
                                    DesktopMediation* sdk =
                                        runner.engine().extension<MediationLink>().as<DesktopMediation>();
                                    if (!sdk) runner.bad("this run has no desktop mediation SDK to set up");
                                    const std::string& what = a[0].text;
                                    const std::string& value = a[1].text;
                                    if (what == "config") {
                                      // The third word is read only for fail, where check() has
                                      // made sure that it exists.
                                      sdk->options().configurationFailure =
                                          value == "ok" ? std::nullopt
                                                        : std::optional<std::string>(a[2].text);
                                    } else if (what == "ready") {
                                      // adType() is dereferenced untested, since check() has
                                      // refused unknown kinds.
                                      sdk->setFill(*adType(value), a[2].text == "yes");
                                    } else if (value == "none") {
                                      // Leaves the reward unset, a third state beside true and
                                      // false; `mediation reward invalid` stores false instead.
                                      sdk->options().reward.reset();
                                    } else {
                                      sdk->options().reward = value == "valid";
                                    }
                                  }});
}

}  // namespace pm
