#pragma once
#include <cstdint>
#include <string>

namespace appserver {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A PNG file of one plain colour with a band of a second colour across its middle, so that
// a picture of it shows which image it is. Width and height from 1 to 4096.
std::string plainPng(int width, int height, Colour background, Colour band);

}  // namespace appserver
