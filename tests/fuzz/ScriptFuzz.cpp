// Feeds arbitrary bytes to galley's script reader and checker, as a whole script and line by line.
// Any crash, sanitizer report or exception is a finding, and so is a broken promise of the reader:
// every message is UTF-8 text (it quotes the line safely), a quoted text reads back, a line is
// read the same alone as in a script, and what is read back is within the language's bounds.
#include "app/Script.h"

#include "engine/testkit/Registry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

namespace {

void NoCall(engine::JNIEnv*, engine::jobject) {}

bool Registered() {
    for (std::string_view name : {engine::testkit::kPurchaseCompleted, engine::testkit::kRewardCompleted,
                                  engine::testkit::kRewardClosed})
        engine::testkit::Registry::registerNativeEntryPoint(name, NoCall);
    return true;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void CheckCommand(const galley::ScriptCommand& c) {
    using Op = galley::ScriptCommand::Op;
    if (c.op == Op::Wait) Check(std::isfinite(c.number) && c.number >= 0 && c.number <= galley::kLongestWait);
    if (c.op == Op::TapNode) Check(c.match >= 1 && !c.value.empty() && galley::IsUtf8(c.value));
    if (c.op == Op::Save || c.op == Op::Screenshot || c.op == Op::Dump) Check(galley::IsUtf8(c.text));
    if (const auto* text = std::get_if<std::string>(&c.saved)) Check(galley::IsUtf8(*text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = Registered();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::istringstream in(text);
    const galley::Script script = galley::ReadScript(in);
    for (const galley::ScriptError& error : script.errors)
        Check(galley::IsUtf8(error.message) && error.line >= 1);
    for (const galley::ScriptCommand& command : script.commands) CheckCommand(command);

    // Line by line, each as the reader saw it: the same verdict.
    std::istringstream lines(text);
    std::string line;
    std::size_t commands = 0, errors = 0;
    while (std::getline(lines, line)) {
        const auto parsed = galley::ParseScriptLine(line);
        if (std::holds_alternative<galley::ScriptCommand>(parsed)) ++commands;
        if (std::holds_alternative<std::string>(parsed)) ++errors;
        // Any bytes quote as UTF-8 text; valid text quotes as a JSON string that reads back as it was.
        const std::string quoted = galley::QuoteText(line);
        Check(galley::IsUtf8(quoted));
        if (galley::IsUtf8(line)) {
            const nlohmann::json read = nlohmann::json::parse(quoted, nullptr, false);
            Check(read.is_string() && read.get<std::string>() == line);
        }
    }
    Check(commands == script.commands.size() && errors == script.errors.size());
    return 0;
}
