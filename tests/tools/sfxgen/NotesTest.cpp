/*
 * Checks how note names become frequencies and how pattern text becomes timed notes, including the
 * errors for bad names, lengths and tokens.
 */
#include "Notes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace sfxgen;

TEST(Notes, NameEqualTemperedPitchesFromA440) {
  EXPECT_DOUBLE_EQ(NoteFrequency("A4"), 440.0);
  EXPECT_NEAR(NoteFrequency("C4"), 261.6256, 1e-3);
  EXPECT_NEAR(NoteFrequency("C#5"), NoteFrequency("Db5"), 1e-9);
  EXPECT_NEAR(NoteFrequency("A5"), 880.0, 1e-9);
  EXPECT_NEAR(NoteFrequency("B#3"), NoteFrequency("C4"), 1e-9);
  for (const char* bad : {"H4", "C", "C#", "Cx4", "C10", ""}) {
    EXPECT_THROW(NoteFrequency(bad), std::invalid_argument) << bad;
  }
}

TEST(NotePatterns, CarryLengthsForwardAndPlaceNotesEndToEnd) {
  // The bar sign adds no note. The starts are 0, 0.5, 1, 4/3, 5/3 and 11/3: the rest inherits 1/3
  // from G4, and the chord inherits 2 from the hit.
  const auto notes = ParsePattern("C4:0.5 E4 | G4:1/3 R x:2 C4+E4+G4");
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_DOUBLE_EQ(notes[1].beats, 0.5) << "no length: as long as the token before";
  EXPECT_DOUBLE_EQ(notes[2].beat, 1.0);
  EXPECT_NEAR(notes[3].beats, 1.0 / 3, 1e-12);
  EXPECT_TRUE(notes[3].freqs.empty()) << "a rest";
  EXPECT_EQ(notes[4].freqs, std::vector<double>{0}) << "a hit at the instrument's pitch";
  EXPECT_EQ(notes[5].freqs.size(), 3u);
  EXPECT_NEAR(notes[5].beat, 1.0 + 2.0 / 3 + 2.0, 1e-12);
}

TEST(NotePatterns, NameTheBadToken) {
  try {
    // Tokens are counted from 1, so the bad one is the third.
    ParsePattern("C4 D4 Q4:2");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("token 3 \"Q4:2\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(ParsePattern("C4:0"), std::invalid_argument);
  EXPECT_THROW(ParsePattern("C4:-1"), std::invalid_argument);
  EXPECT_THROW(ParsePattern("C4:abc"), std::invalid_argument);
}
