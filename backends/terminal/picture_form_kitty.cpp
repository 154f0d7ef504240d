// The picture as a kitty image: placed over blank cells, erased by its id.
#include "backends/terminal/graphics/kitty.h"
#include "backends/terminal/graphics/picture_scale.h"
#include "backends/terminal/picture_form.h"

namespace lumenohm {

namespace {

class KittyForm final : public PictureForm {
 public:
  bool draws_image() const override { return true; }

  void show(RasterView picture, TerminalSize size, const TerminalGraphics& graphics, bool replacing,
            std::string& out) override {
    const KittyLayout layout = kitty_layout(size, cell_pixels(size, graphics.cell));
    const std::vector<std::uint8_t> scaled =
        scale_picture(picture, layout.picture.width, layout.picture.height);
    const std::vector<std::uint8_t> image =
        on_canvas({scaled, layout.picture.width, layout.picture.height}, layout.image.width,
                  layout.image.height);
    if (replacing) out += kitty_erase();  // a placement of the last picture would stay
    const KittyFormat format = graphics.kitty_png ? KittyFormat::kPng : KittyFormat::kRgb;
    out += kitty_image({image, layout.image.width, layout.image.height}, layout.span.columns,
                       layout.span.rows, format);
  }

  void erase(std::string& out) override { out += kitty_erase(); }
  // An image the terminal keeps would outlive the program.
  PictureWayOut way_out(bool current) const override { return {current ? kitty_erase() : "", ""}; }
};

}  // namespace

std::unique_ptr<PictureForm> make_kitty_form() { return std::make_unique<KittyForm>(); }

}  // namespace lumenohm
