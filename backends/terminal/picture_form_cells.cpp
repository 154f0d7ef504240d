// The picture as characters: the frame's cells draw it, there is no image to show or take off.
#include "backends/terminal/picture_form.h"

namespace lumenohm {

namespace {

class CellForm final : public PictureForm {
 public:
  bool draws_image() const override { return false; }
  void show(RasterView, TerminalSize, const TerminalGraphics&, bool, std::string&) override {}
};

}  // namespace

std::unique_ptr<PictureForm> make_cell_form() { return std::make_unique<CellForm>(); }

}  // namespace lumenohm
