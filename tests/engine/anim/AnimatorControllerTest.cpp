// Controller files: what a well-formed file yields, and error texts that point at the mistake.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/res/AssetError.h"

using namespace eng;

TEST(AnimatorController, ReadsParametersLayersStatesAndTransitions) {
  auto c = AnimatorController::Parse(R"({
    "name": "Player",
    "parameters": [{"name": "MoveSpeed", "type": "float", "default": 0.5}, {"name": "Activated", "type": "int", "default": 2},
                   {"name": "Grounded", "type": "bool", "default": true}, {"name": "DeadLock", "type": "trigger"}],
    "layers": [
      {"name": "Base Layer", "states": [{"name": "Idle", "clip": "idle", "length": 0.8, "tag": "Calm"}]},
      {"name": "Actions", "weight": 0.5, "defaultState": "Dead Fall",
       "states": [{"name": "None"}, {"name": "Dead Fall", "loop": false}],
       "transitions": [{"from": "Any State", "to": "Dead Fall", "duration": 0.5, "fixedDuration": false,
                        "conditions": [{"parameter": "DeadLock", "mode": "If"},
                                       {"parameter": "Activated", "mode": "NotEqual", "threshold": 1}]}]}
    ]})",
                                     "player.json");
  EXPECT_EQ(c->name(), "Player");
  // The sizes are asserted, not just expected, because the indexed reads that follow would run
  // past the end of a shorter list. Parameters keep their file order, so index 0 is MoveSpeed and
  // index 2 is Grounded.
  ASSERT_EQ(c->parameters().size(), 4u);
  EXPECT_FLOAT_EQ(c->parameters()[0].defaultFloat, 0.5f);
  EXPECT_EQ(c->parameters()[1].defaultInt, 2);
  EXPECT_TRUE(c->parameters()[2].defaultBool);
  ASSERT_EQ(c->layers().size(), 2u);
  const AnimatorLayerDef& actions = c->layers()[1];
  EXPECT_FLOAT_EQ(actions.weight, 0.5f);
  // The file names the default state, while the parsed layer holds its index. "Dead Fall" is the
  // second entry of this layer's states, after "None", so the value is 1.
  EXPECT_EQ(actions.defaultState, 1);
  // A state is found by the hash of its layer and state names joined with a dot, and the result is
  // its index within the layer.
  EXPECT_EQ(actions.FindState(AnimatorHash("Actions.Dead Fall")), 1);
  // A transition from "Any State" is counted in its own collection and still sits in the layer's
  // general transition list, where index 0 has both of its conditions.
  ASSERT_EQ(actions.anyStateTransitions.size(), 1u);
  EXPECT_EQ(actions.transitions[0].conditions.size(), 2u);
  EXPECT_EQ(c->layers()[0].states[0].clip, "idle");
  // Hashing is case-sensitive, so a name in code has to match the spelling in the file exactly.
  EXPECT_NE(AnimatorHash("Idle"), AnimatorHash("idle"));
}

// Each table row is one faulty controller plus the pieces of text its error must contain. A new
// validation rule can be covered by adding a row.
TEST(AnimatorController, ErrorsNameTheFileThePlaceTheFieldAndWhatWasExpected) {
  struct Case {
    const char* json;
    std::vector<std::string> mentions;
  };
  // The value 1e39 fits a double but is above the largest float, about 3.4e38, so a plain
  // conversion could not keep it finite. Both the state's speed and a condition's threshold must
  // reject it. The misspelt "lenght" must be quoted back and the correct "length" must appear too,
  // so the message helps with the repair.
  const Case cases[] = {
      {R"({"layers": [ {"name": "L", "states": [}]})", {"ctrl.json", "not valid JSON", "line 1"}},
      {R"({"parameters": []})", {"ctrl.json", "layers", "at least one layer"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle", "lenght": 1}]}]})",
       {"state 'Idle'", "'lenght'", "unknown field", "length"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle", "length": 0}]}]})",
       {"state 'Idle' (layer 'L')", "field 'length'", "greater than 0"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle", "speed": "fast"}]}]})",
       {"field 'speed'", "expected a number", "\"fast\""}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle", "speed": 1e39}]}]})",
       {"field 'speed'", "expected a finite number within -1000000..1000000", "1e+39"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Run"}],
           "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speedd", "mode": "Greater", "threshold": 1}]}]}]})",
       {"transition 0 (Idle -> Run)", "conditions[0].parameter", "'Speedd'"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Run"}],
           "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]})",
       {"conditions[0].mode", "bool or trigger"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Run"}],
           "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]}]})",
       {"conditions[0].threshold", "expected a number"}},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Run"}],
           "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 1e39}]}]}]})",
       {"conditions[0].threshold", "expected a finite number"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Jump", "hasExitTime": true}]}]})",
       {"transition 0 (Idle -> Jump)", "field 'to'", "no state named 'Jump'"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Run"}], "transitions": [{"from": "Idle", "to": "Run"}]}]})",
       {"field 'conditions'", "needs at least one condition"}},
      {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": [{"name": "L", "states": [{"name": "Idle"}]}]})",
       {"parameter 'P'", "field 'type'", "\"float\", \"int\", \"bool\" or \"trigger\""}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle"}, {"name": "Idle"}]}]})", {"declared twice"}},
      {R"({"layers": [{"name": "L", "states": [{"name": "Idle", "speedParameter": "Missing"}]}]})",
       {"field 'speedParameter'", "'Missing'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimatorController::Parse(c.json, "ctrl.json");
      // Reached only when Parse accepts the faulty text. This records a failure without leaving
      // the test, so the remaining rows still run, and the trace above tells which JSON was at
      // fault.
      ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
      const std::string what = e.what();
      // The error carries the name handed to Parse next to the text, although no file of that name
      // is opened here.
      EXPECT_EQ(e.file(), "ctrl.json");
      // Each piece is searched for separately, so the wording between the pieces and their order
      // may change without breaking the test.
      for (const std::string& m : c.mentions) EXPECT_NE(what.find(m), std::string::npos) << what << "\nlacks: " << m;
    }
  }
}

// A file that cannot be found raises the same error type as faulty content, so one catch serves
// both cases.
TEST(AnimatorController, MissingFileIsAnAssetError) {
  EXPECT_THROW(AnimatorController::LoadFile("/nonexistent/ctrl.json"), AssetError);
}
