// The one place the stb single-file libraries are compiled: every other file includes their
// headers for the declarations only. The rectangle packer comes first so that the glyph packing
// uses it instead of stb_truetype's simpler row packer.

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
