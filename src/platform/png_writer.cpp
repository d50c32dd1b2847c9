// PNG files through libpng's simplified interface: the bitmap's palette indices with its palette, so the
// file holds the picture exactly, pixel for pixel. The file is made in memory and then replaces its name
// like every other file the program writes.
#include <png.h>

#include <vector>

#include "platform/host_common.h"

int bitmap_save_png(const Bitmap* bitmap, const Palette palette, const std::string& path) {
    if (bitmap == nullptr || palette == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return 0;
    uint8_t colours[256 * 3];
    for (int index = 0; index < 256; index++) {
        colours[3 * index] = expand_component(palette[index].red);
        colours[3 * index + 1] = expand_component(palette[index].green);
        colours[3 * index + 2] = expand_component(palette[index].blue);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap->width);
    image.height = static_cast<png_uint_32>(bitmap->height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    // The first call only measures the file.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap->pixels.data(), bitmap->width,
                                   colours)) {
        png_image_free(&image);
        return 0;
    }
    std::vector<uint8_t> bytes(size);
    bool made = png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap->pixels.data(),
                                          bitmap->width, colours);
    png_image_free(&image);
    return made && file_replace(bytes.data(), size, path.c_str());
}
