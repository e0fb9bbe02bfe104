// The promotion service's answer as the game reads it: any body gives a success or not, a list of
// entries one per element of "msg", and a log line of bounded length; never a crash.
#include "FuzzTarget.h"

#include "app/promotion/PromoList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(fuzzing::textOf(data, size));
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded()) return 0;
    constexpr std::size_t kShown = 300;
    fuzzing::require(describeForLog(answer, kShown).size() <= kShown + 32);
    if (!isSuccessAnswer(answer)) return 0;
    const nlohmann::json msg = answer.value("msg", nlohmann::json());
    std::vector<std::string> problems;
    std::vector<PromoEntry> list = decodeAppList(msg, &problems);
    fuzzing::require(list.size() == (msg.is_array() ? msg.size() : 0));
    fuzzing::require(problems.size() <= list.size());
    return 0;
}
