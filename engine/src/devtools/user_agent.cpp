#include "devtools/user_agent.h"

namespace engine::devtools {

namespace {

// The headless build names itself "HeadlessChrome" where the browser says "Chrome" in its agent
// string and "Google Chrome" among its brands.
constexpr std::string_view kHeadlessName = "HeadlessChrome";

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A brand list ({brand, version} each), with the headless name replaced; null when it is not one.
std::optional<Json> OrdinaryBrands(const Json& brands) {
  if (!brands.is_array()) return std::nullopt;
  Json ordinary = Json::array();
  for (const Json& entry : brands) {
    const std::string brand = StringAt(entry, "brand");
    const std::string version = StringAt(entry, "version");
    if (brand.empty() || version.empty()) return std::nullopt;
    ordinary.push_back(
        {{"brand", brand == kHeadlessName ? "Google Chrome" : brand}, {"version", version}});
  }
  return ordinary;
}

}  // namespace

std::string BrowserAgentExpression() {
  return "navigator.userAgentData.getHighEntropyValues(['architecture', 'bitness', 'model', "
         "'platformVersion', 'fullVersionList', 'wow64']).then((hints) => "
         "({agent: navigator.userAgent, hints}))";
}

std::optional<Json> OrdinaryUserAgentParams(const Json& reported) {
  const std::string agent = StringAt(reported, "agent");
  const auto hints = reported.find("hints");
  if (agent.empty() || hints == reported.end() || !hints->is_object()) return std::nullopt;
  const std::optional<Json> brands = OrdinaryBrands(hints->value("brands", Json()));
  const std::optional<Json> full_versions = OrdinaryBrands(hints->value("fullVersionList", Json()));
  if (!brands || !full_versions) return std::nullopt;
  Json metadata = {{"brands", *brands},
                   {"fullVersionList", *full_versions},
                   {"platform", StringAt(*hints, "platform")},
                   {"platformVersion", StringAt(*hints, "platformVersion")},
                   {"architecture", StringAt(*hints, "architecture")},
                   {"model", StringAt(*hints, "model")},
                   {"mobile", FlagAt(*hints, "mobile")},
                   {"bitness", StringAt(*hints, "bitness")},
                   {"wow64", FlagAt(*hints, "wow64")}};
  return Json{{"userAgent", Replaced(agent, kHeadlessName, "Chrome")},
              {"userAgentMetadata", std::move(metadata)}};
}

}  // namespace engine::devtools
