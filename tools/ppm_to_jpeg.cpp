// Build step of the map resources: encodes the earth picture (a binary PPM that the
// resource script renders) as the JPEG the program ships.
// jpeglib.h takes size_t and FILE from what was included before it.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ppm_to_jpeg <in.ppm> <out.jpg> <quality>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string magic;
  unsigned width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();  // the one blank after the header
  if (magic != "P6" || maximum != 255 || width == 0 || height == 0) {
    std::fprintf(stderr, "ppm_to_jpeg: %s is not an 8-bit binary PPM\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> pixels(std::size_t{width} * height * 3);
  if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) {
    std::fprintf(stderr, "ppm_to_jpeg: %s is cut short\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  jpeg_stdio_dest(&encoder, out);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, std::atoi(argv[3]), TRUE);
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < height) {
    JSAMPROW row = pixels.data() + std::size_t{encoder.next_scanline} * width * 3;
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  return std::fclose(out) == 0 ? 0 : 1;
}
