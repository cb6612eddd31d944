// collector: local reference server for the SDK's analytics and config endpoints.
//   collector serve --port P --db FILE [--config FILE] [--fault MODE] [--host ADDR] [--hang-seconds S]
//   collector show --db FILE
//   collector export --jsonl --db FILE
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "CollectorServer.h"
#include "CollectorStore.h"

namespace {

// Runs a command-line tool with three subcommands over a message database. main parses the
// options, picks the subcommand and turns the outcome into an exit code: 0 for success, 1 for an
// exception while running and 2 for wrong usage. Serve keeps a server going until SIGINT or
// SIGTERM arrives, and must block those signals before the server starts its thread. Show and
// Export print what is stored, the first as aligned text with totals by event, the second as JSON
// lines.
int Serve(int port, const std::string& db, const std::string& configFile, const std::string& fault,
          const std::string& host, double hangSeconds) {
  // Declared before the server, which keeps a reference to it, so that it is destroyed after the
  // server.
  collector::CollectorStore store(db);
  nlohmann::ordered_json config =
      configFile.empty() ? collector::DefaultConfigAnswer() : collector::LoadConfigAnswer(configFile);
  collector::CollectorServer server(store, std::move(config));
  server.SetFault(collector::ParseFaultMode(fault));
  // Fractions count down to a millisecond: 0.5 becomes 500, and 0.0004 becomes 0.
  server.SetHangTime(std::chrono::milliseconds(static_cast<long long>(hangSeconds * 1000)));
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads inherit the signal mask, so the blocking comes before Start; otherwise a signal could
  // reach the server's thread and end the process instead of waking sigwait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // With port 0 the system picks the port, so the line printed below uses this value, not the
  // argument.
  const int bound = server.Start(host, port);
  std::cout << "collector listening on http://" << host << ":" << bound << " (db " << db << ", fault "
            << collector::ToString(server.Fault()) << ")" << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  std::cout << "collector stopped: " << server.stats.accepted << " messages accepted, " << server.stats.rejected
            << " rejected, " << server.stats.batches << " batches, " << server.stats.singles << " single posts, "
            << server.stats.configs << " config requests" << std::endl;
  return 0;
}

// Text comes back without quotes and other values as JSON, so the number 3 gives 3 and a null
// gives null; a missing key, or a map that did not decode, gives a dash.
std::string Field(const nlohmann::ordered_json& map, const char* key) {
  if (!map.is_object() || !map.contains(key)) return "-";
  const auto& v = map[key];
  return v.is_string() ? v.get<std::string>() : v.dump();
}

int Show(const std::string& db) {
  collector::CollectorStore store(db);
  auto all = store.All();
  std::map<std::string, int> byEvent;
  for (const auto& m : all) {
    ++byEvent[m.envelope.event];
    const auto& map = m.envelope.map;
    std::string detail;
    const std::string& e = m.envelope.event;
    // Events not listed here still get a row, with an empty detail.
    if (e == "z_sdk_session_data")
      detail = "gameMode=" + Field(map, "gameMode$") + " sessionTime=" + Field(map, "sessionTime") +
               " modeTotalTime=" + Field(map, "modeTotalTime");
    else if (e == "z_sdk_flow_data")
      detail = "aFrom=" + Field(map, "aFrom") + " aTo=" + Field(map, "aTo") + " aTime=" + Field(map, "aTime");
    else if (e == "z_sdk_retention_data")
      detail = "localDate=" + Field(map, "localDate") + " retentionDay=" + Field(map, "retentionDay$");
    else if (e == "z_sdk_resource_data")
      detail = "flowType=" + Field(map, "flowType$") + " currency=" + Field(map, "currency$") +
               " itemId=" + Field(map, "itemId") + " amount=" + Field(map, "amount");
    else if (e == "z_sdk_level_data")
      detail = "level=" + Field(map, "currentLevel$") + " status=" + Field(map, "status$") +
               " playCount=" + Field(map, "playCount");
    else if (e == "z_sdk_event_data")
      detail = "eventName=" + Field(map, "eventName$");
    std::printf("%6lld %s %-22s %-15s sessionUid=%s apiId=%s %s\n", static_cast<long long>(m.id), m.receivedAt.c_str(),
                e.c_str(), m.path == collector::kBatchPath ? "batch" : "single", Field(map, "sessionUid").c_str(),
                Field(map, "apiId").c_str(), detail.c_str());
  }
  std::printf("%zu messages", all.size());
  for (const auto& [event, count] : byEvent) std::printf(", %s: %d", event.c_str(), count);
  std::printf("\n");
  return 0;
}

int Export(const std::string& db) {
  collector::CollectorStore store(db);
  for (const auto& m : store.All()) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["id"] = m.id;
    line["receivedAt"] = m.receivedAt;
    line["path"] = m.path;
    line["event"] = m.envelope.event;
    line["clientSendTime"] = m.envelope.clientSendTime;
    line["packageName"] = m.envelope.packageName;
    line["platform"] = m.envelope.platform;
    // Written as nested JSON rather than as the stored text; it is null when that text did not
    // decode.
    line["data"] = m.envelope.map;
    std::cout << line.dump() << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Local reference server for the SDK's analytics and config endpoints"};
  app.require_subcommand(1);
  std::string db, configFile, fault = "none", host = "127.0.0.1";
  int port = 8787;
  double hangSeconds = 30;
  bool jsonl = false;

  auto* serve = app.add_subcommand("serve", "serve the analytics and config paths");
  serve->add_option("--port", port, "port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
  serve->add_option("--db", db, "SQLite file of accepted messages")->required();
  serve->add_option("--config", configFile, "JSON file with the config gateway's answer")->check(CLI::ExistingFile);
  // Keep the list in step with ParseFaultMode: a text missing here is refused before Serve runs,
  // and one that only this list knows would throw there.
  serve->add_option("--fault", fault, "answer analytics posts with errors, hangs, dropped connections, or all in turn")
      ->check(CLI::IsMember({"none", "errors", "hang", "drop", "cycle"}));
  serve->add_option("--host", host, "address to bind (loopback by default)");
  serve->add_option("--hang-seconds", hangSeconds, "how long a hanging answer waits")->check(CLI::PositiveNumber);

  auto* show = app.add_subcommand("show", "list the stored messages");
  // Opening a store creates a missing file, so this check makes a mistyped path an error instead
  // of an empty listing; serve leaves it out because it may start with a new database.
  show->add_option("--db", db, "SQLite file of accepted messages")->required()->check(CLI::ExistingFile);

  auto* exportCmd = app.add_subcommand("export", "write the stored messages");
  exportCmd->add_flag("--jsonl", jsonl, "one JSON object per line (the only format)")->required();
  exportCmd->add_option("--db", db, "SQLite file of accepted messages")->required()->check(CLI::ExistingFile);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports a help request by throwing; its exit prints the text and returns 0 for
    // that, and any other code becomes 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  try {
    if (*serve) return Serve(port, db, configFile, fault, host, hangSeconds);
    if (*show) return Show(db);
    if (*exportCmd) return Export(db);
  } catch (const std::exception& e) {
    std::cerr << "collector: " << e.what() << std::endl;
    return 1;
  }
  return 2;
}
