// Leaderboard records and the rival generators.
#include "game/data/LeaderBoardData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Tavro {

using namespace RecordJson;

namespace {
// Common English boys' names; the order is part of the data (names are drawn by index).
constexpr std::array<const char*, NameGenerator::kNameCount> kFirstNames = {
    "Noah",      "Liam",     "Mason",    "Jacob",    "William",     "Ethan",   "James",     "Alexander", "Michael",
    "Benjamin",  "Elijah",   "Daniel",   "Aiden",    "Logan",       "Matthew", "Lucas",     "Jackson",   "David",
    "Oliver",    "Jayden",   "Joseph",   "Gabriel",  "Samuel",      "Carter",  "Anthony",   "John",      "Dylan",
    "Luke",      "Henry",    "Andrew",   "Isaac",    "Christopher", "Joshua",  "Wyatt",     "Sebastian", "Owen",
    "Caleb",     "Nathan",   "Ryan",     "Jack",     "Hunter",      "Levi",    "Christian", "Jaxon",     "Julian",
    "Landon",    "Grayson",  "Jonathan", "Isaiah",   "Charles",     "Thomas",  "Aaron",     "Eli",       "Connor",
    "Jeremiah",  "Cameron",  "Josiah",   "Adrian",   "Colton",      "Jordan",  "Brayden",   "Nicholas",  "Robert",
    "Angel",     "Hudson",   "Lincoln",  "Evan",     "Dominic",     "Austin",  "Gavin",     "Nolan",     "Parker",
    "Adam",      "Chase",    "Jace",     "Ian",      "Cooper",      "Easton",  "Kevin",     "Jose",      "Tyler",
    "Brandon",   "Asher",    "Jaxson",   "Mateo",    "Jason",       "Ayden",   "Zachary",   "Carson",    "Xavier",
    "Leo",       "Ezra",     "Bentley",  "Sawyer",   "Kayden",      "Blake",   "Nathaniel", "Ryder",     "Theodore",
    "Elias",     "Tristan",  "Roman",    "Leonardo", "Camden",      "Brody",   "Luis",      "Miles",     "Micah",
    "Vincent",   "Justin",   "Greyson",  "Declan",   "Maxwell",     "Juan",    "Cole",      "Damian",    "Carlos",
    "Max",       "Harrison", "Weston",   "Brantley", "Braxton",     "Axel",    "Diego",     "Abel",      "Wesley",
    "Santiago",  "Jesus",    "Silas",    "Giovanni", "Bryson",      "Jude",    "Jasper",    "Kingston",  "Jayce",
    "Ivan",      "Kaiden",   "Alex",     "Everett",  "Luca",        "Maddox",  "Jameson",   "Rowan",     "Emmett",
    "George",    "Kai",      "Bennett",  "Calvin",   "Miguel",      "Beau",    "Harvey",    "Graham",    "Victor",
    "Milo",      "Alan",     "Patrick",  "Timothy",  "Richard",     "Finn",    "Peter",     "Louis",     "Arthur",
    "Oscar",     "Rory",     "Alfie",    "Archie",   "Freddie",     "Reuben",  "Stanley",   "Albert",    "Edward",
    "Frederick", "Hugo",     "Toby",     "Ralph",    "Felix",       "Barnaby", "Hector",    "Rupert",    "Simon",
    "Martin",    "Paul",     "Mark",     "Steven",   "Kenneth",     "Brian",   "Gary",      "Ronald",    "Edwin",
    "Dennis",    "Jerry",    "Walter",   "Gregory",  "Harold",      "Douglas", "Roger",     "Keith",     "Terry",
    "Lawrence",  "Sean",     "Gerald",   "Carl",     "Bruce",       "Billy",   "Joe",       "Wayne",     "Roy",
    "Eugene",    "Russell",  "Bobby",    "Philip",   "Johnny",      "Randy",   "Howard",    "Vernon",    "Glenn",
    "Jeffrey",   "Craig",    "Clifford", "Jesse",    "Shane",       "Travis",  "Derek",     "Francis",   "Leon",
    "Marcus",    "Dean",     "Gordon",   "Curtis",   "Norman",      "Allen",   "Warren",    "Clarence",  "Lewis",
    "Stuart",    "Bradley",  "Neil",     "Reginald", "Cecil",       "Percy",   "Wilfred",   "Herbert",   "Leonard",
    "Malcolm",   "Desmond",  "Rodney",   "Ross",     "Spencer",     "Tobias",  "Elliot",    "Dexter",    "Otis",
    "Jonah",     "Abram",    "Quentin",  "Rufus",    "Troy",        "Grant",   "Seth",      "Kyle",      "Wade",
    "Brett",     "Cody",     "Dustin",   "Garrett",  "Jared",       "Casey",   "Clayton",   "Preston",   "Dalton",
    "Mitchell",  "Trevor",   "Colin",    "Lance",    "Boyd",        "Chester", "Ellis",     "Ashton",    "Barry",
    "Denver",    "Fletcher", "Gideon",   "Harley",   "Jett",        "Knox"};

// (minimum, maximum) rival score per level index; indices from 39 on use the last pair.
constexpr std::array<std::pair<int, int>, ScoreGenerator::kRangeCount> kScoresRange = {{
    {1000, 3100}, {2000, 3400}, {2000, 3900}, {2000, 4000}, {2000, 4000}, {2000, 4100}, {2000, 4200}, {2000, 4300},
    {2000, 4400}, {2000, 4500}, {3000, 5000}, {3000, 6000}, {3000, 6000}, {3000, 6000}, {3000, 6000}, {3000, 6000},
    {3000, 6000}, {3000, 6000}, {3000, 6000}, {3000, 6000}, {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 7000},
    {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 7000}, {4000, 8000},
    {4000, 8000}, {4000, 8000}, {4000, 8000}, {4000, 8000}, {4000, 8000}, {4000, 8000}, {4000, 8000}, {4000, 9000},
}};
}  // namespace

const std::array<const char*, NameGenerator::kNameCount>& NameGenerator::FirstNames() { return kFirstNames; }

// Each call draws independently, so the same name can appear more than once on a board. The table
// has no entry at index kNameCount, so this relies on Range leaving out its upper bound.
std::string NameGenerator::GetName() {
  return kFirstNames[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(kNameCount)))];
}

// Accepts any level: -1 is treated as 0 and gives (1000, 3100), while 50 is treated as 39 and
// gives (4000, 9000). The clamp keeps the table access within bounds.
std::pair<int, int> ScoreGenerator::RangeOf(int level) {
  const int index = std::clamp(level, 0, kRangeCount - 1);
  return kScoresRange[static_cast<std::size_t>(index)];
}

// Integer division drops the last two digits before multiplying back: 3456 / 100 is 34, which
// gives 3400. Rounding goes down, yet never below the level's minimum, because the minimums in the
// table are themselves multiples of 100. A new table row should keep to that.
int ScoreGenerator::GetScore(int level) {
  const auto [minimum, maximum] = RangeOf(level);
  return eng::Random::Range(minimum, maximum) / 100 * 100;
}

// The level affects only the score; avatar and name are drawn the same way for every level.
FakePlayerData::FakePlayerData(int level)
    : avatar(eng::Random::Range(0, 12)), name(NameGenerator::GetName()), score(ScoreGenerator::GetScore(level)) {}

// For a rival whose score the caller has already chosen. The score is stored as given, without
// rounding or a check against the level's range, and the level itself has no effect.
FakePlayerData::FakePlayerData(int /*level*/, int score)
    : avatar(eng::Random::Range(0, 10)), name(NameGenerator::GetName()), score(score) {}

// Nothing is random here: the avatar is 0, and the name and score are the caller's. Inside the
// initialisers, the `name` being moved is the parameter, which this constructor owns as a by-value
// copy.
FakePlayerData::FakePlayerData(std::string name, int score) : avatar(0), name(std::move(name)), score(score) {}

// ReadJson looks up these same three keys, so a rename must be made in both places, and boards
// already stored would still carry the old key.
void FakePlayerData::WriteJson(RecordJsonObject& out) const {
  out["avatar"] = avatar;
  out["name"] = name;
  out["score"] = score;
}
void FakePlayerData::ReadJson(const nlohmann::json& in) {
  ReadInt(in, "avatar", avatar);
  ReadString(in, "name", name);
  ReadInt(in, "score", score);
}

// Entries are written in their current order without a rank, so the order of `datas` is the only
// record of the standings; sort before saving. An empty board is written as an empty list, not as
// a missing key.
void FakeBoardData::WriteJson(RecordJsonObject& out) const {
  RecordJsonObject list = RecordJsonObject::array();
  for (const auto& d : datas) {
    RecordJsonObject o = RecordJsonObject::object();
    d.WriteJson(o);
    list.push_back(std::move(o));
  }
  out["datas"] = std::move(list);
}
// Works on a separate list, so an error in any entry leaves the board as it was before the call. A
// missing or null "datas" isn't an error: the read ends and the board keeps what it had.
void FakeBoardData::ReadJson(const nlohmann::json& in) {
  auto it = in.find("datas");
  if (it == in.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error(std::string("datas: expected a list, found ") + it->type_name());
  std::vector<FakePlayerData> list;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& entry = (*it)[i];
    // Stricter than the list reader for levels and skins: a null entry is refused here rather than
    // turned into a default one, so a single null makes the whole board unreadable.
    if (!entry.is_object()) throw std::runtime_error("datas[" + std::to_string(i) + "]: expected an object");
    FakePlayerData d;
    try {
      d.ReadJson(entry);
    } catch (const std::exception& e) {
      // Adds the entry's position to the inner message; a failure in the fourth rival starts with
      // "datas[3].".
      throw std::runtime_error("datas[" + std::to_string(i) + "]." + e.what());
    }
    list.push_back(std::move(d));
  }
  // Reached only when every entry was read, and it replaces the previous rivals instead of adding
  // to them.
  datas = std::move(list);
}

}  // namespace Tavro
