// Draws the frame's UI: the look is tessellated without GL (ui_mesh.h); this uploads its triangles,
// sets its labels in the font and draws its pictures, step by step in the mesh's order.
#include <string_view>

#include "platform/render/gl/gl_renderer.h"

namespace pm {

void GlRenderer::drawUi(const std::vector<UiItem>& ui, float width, float height) {
  UiTextWidth measure;
  if (text_) measure = [this](std::string_view s, float size) { return text_->width(s, size); };
  const UiMesh mesh = tessellateUi(ui, width, height, measure);
  for (const UiStep& step : mesh.steps) {
    switch (step.kind) {
      case UiStep::Kind::Shapes:
        drawTriangles(mesh.shapes.verts.data() + step.first * UiShapes::kFloatsPerVertex, step.count, width,
                      height);
        break;
      case UiStep::Kind::Label:
        label(step.label);
        break;
      case UiStep::Kind::Text:
        flushText(width, height);
        break;
      case UiStep::Kind::Picture:
        if (step.sprite) sprite(*step.sprite, step.rect, step.tint, width, height);
        break;
    }
  }
}

}  // namespace pm
