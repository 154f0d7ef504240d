// The picture as a sixel image: pixels in the cells, which only drawing them afresh takes off.
#include "backends/terminal/graphics/picture_scale.h"
#include "backends/terminal/graphics/sixel.h"
#include "backends/terminal/picture_form.h"

namespace lumenohm {

namespace {

class SixelForm final : public PictureForm {
 public:
  bool draws_image() const override { return true; }

  void show(RasterView picture, TerminalSize size, const TerminalGraphics& graphics, bool,
            std::string& out) override {
    // Where the terminal said how to keep the image from scrolling, it may take the last
    // row too: the whole 640x480 on 80x30 cells of 8x16.
    const bool scrolls = graphics.sixel_no_scrolling.empty();
    if (!scrolls && mode_restore_.empty()) {
      out += graphics.sixel_no_scrolling;
      mode_restore_ = graphics.sixel_no_scrolling;
      mode_restore_.back() = mode_restore_.back() == 'h' ? 'l' : 'h';
    }
    const PixelArea area =
        sixel_picture(size, cell_pixels(size, graphics.cell), graphics.sixel_max, scrolls);
    const std::vector<std::uint8_t> scaled = scale_picture(picture, area.width, area.height);
    out += sixel_image({scaled, area.width, area.height});
  }

  // The display mode, once changed, whichever form is in use by then.
  PictureWayOut way_out(bool) const override { return {"", mode_restore_}; }
  void terminal_reset() override { mode_restore_.clear(); }

 private:
  std::string mode_restore_;  // gives back the sixel display mode, once it was changed
};

}  // namespace

std::unique_ptr<PictureForm> make_sixel_form() { return std::make_unique<SixelForm>(); }

}  // namespace lumenohm
