/*
 * Registers the `host` command as a pair of functions: a check that returns an error text, empty
 * when the words will do, and an action that writes the value into the desktop host's options. The
 * action treats whatever is not channel, answer or delay as missing, so a setting newly accepted
 * by the check needs its own branch there.
 */
#include "platform/scenario/host_scenario.h"

#include "platform/host/desktop_host.h"
#include "platform/host/host_link.h"

namespace pm {

void registerHostScenarioCommands(ScenarioRunner& runner) {
  runner.addCommand("host",
                    {2, 2,
                     [](const ScenarioRunner::Args& a) -> std::string {
                       const std::string& what = a[0].text;
                       if (what == "delay") {
                         auto v = ScenarioRunner::number(a[1].text);
                         return (v && *v >= 0) ? "" : "\"" + a[1].text + "\" is not a number of seconds";
                       }
                       if (what == "channel" || what == "answer" || what == "missing") return "";
                       return "unknown host setting \"" + what + "\" (channel, answer, delay, missing)";
                     },
                     [&runner](const ScenarioRunner::Args& a) {
                       DesktopHost* host = runner.engine().extension<HostLink>().as<DesktopHost>();
                       // The lines below use host untested, relying on bad() not to return.
                       if (!host) runner.bad("this run has no desktop host to set up");
                       const std::string& what = a[0].text;
                       const ScenarioWord& value = a[1];
                       // Only the bare word clears a setting, so a quoted "none" can still be
                       // given as text.
                       bool none = !value.quoted && value.text == "none";
                       auto& o = host->options();
                       if (what == "channel") {
                         o.channel = none ? std::nullopt : std::optional<std::string>(value.text);
                       } else if (what == "answer") {
                         o.answer = none ? std::nullopt : std::optional<std::string>(value.text);
                       } else if (what == "delay") {
                         // Dereferenced untested, because the check refuses a delay that is not a
                         // number.
                         o.answerDelay = *ScenarioRunner::number(value.text);
                       } else {
                         // Adds to the names already there instead of replacing them, and none is
                         // a plain name here.
                         o.missing.insert(value.text);
                       }
                     }});
}

}  // namespace pm
