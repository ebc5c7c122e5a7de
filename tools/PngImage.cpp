/*
 * Builds a plain RGB picture in memory and wraps it as a PNG file. The pixel rows are deflated
 * with zlib, then the signature and the IHDR, IDAT and IEND chunks are written in that order, each
 * with its big-endian length and a CRC.
 */
#include "tools/PngImage.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace appserver {
namespace {

// PNG stores every length and size as four big-endian bytes, most significant first; 320 becomes
// 00 00 01 40.
void putBigEndian(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 24) & 0xff));
  out.push_back(static_cast<char>((value >> 16) & 0xff));
  out.push_back(static_cast<char>((value >> 8) & 0xff));
  out.push_back(static_cast<char>(value & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type, 4);
  typed += data;
  out += typed;
  // The CRC covers the four type bytes and the data but not the length, which is why type and data
  // are joined before hashing.
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string plainPng(int width, int height, Colour background, Colour band) {
  // The 4096 limit keeps the raw buffer small enough for the uLong casts below.
  if (width < 1 || height < 1 || width > 4096 || height > 4096) throw std::invalid_argument("image size out of range");

  // Rows of RGB pixels, each after a filter byte of 0 (none).
  const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 3;
  // For width 320 a row is 961 bytes, so a 320 by 60 picture needs 57,660 raw bytes.
  std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(height));
  // The band covers rows from two fifths to three fifths of the height: for 60 rows, rows 24 to
  // 35. For a height of 1 both bounds are 0 and no band is drawn.
  const int bandTop = height * 2 / 5;
  const int bandBottom = height * 3 / 5;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = raw.data() + rowBytes * static_cast<std::size_t>(y);
    row[0] = 0;
    const Colour& colour = (y >= bandTop && y < bandBottom) ? band : background;
    for (int x = 0; x < width; ++x) {
      row[1 + x * 3] = colour.red;
      row[2 + x * 3] = colour.green;
      row[3 + x * 3] = colour.blue;
    }
  }
  // compressBound leaves room for the worst case; compress2 then lowers packedSize to the bytes
  // actually written, and that is the length the IDAT chunk uses.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the image");
  }

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits per sample, RGB, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  putChunk(png, "IEND", std::string());
  return png;
}

}  // namespace appserver
