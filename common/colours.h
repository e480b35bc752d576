// The colour roles of every screen, in a colour and a monochrome set.
#pragma once

namespace relk {

struct ColourScheme {
  int background;
  int box;
  int heading;
  int text;
  int placeholder;
  int highlight;  // background behind a default value waiting for the first key
  bool monochrome;

  static constexpr ColourScheme Colour() { return {9, 12, 14, 15, 11, 11, false}; }
  static constexpr ColourScheme Monochrome() { return {0, 7, 15, 15, 7, 0, true}; }
};

}  // namespace relk
