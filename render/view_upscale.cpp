/*
 * Fills the bound framebuffer with another target's texture by drawing one triangle without a
 * vertex buffer. Init must succeed before Draw, which leaves depth testing on but scissoring and
 * blending off.
 */
#include "render/view_upscale.h"

#include <GLES3/gl3.h>

#include "render/render_target.h"
#include "render/shaders.h"

namespace bs {

ViewUpscale::~ViewUpscale() {
  if (empty_vao_ != 0) glDeleteVertexArrays(1, &empty_vao_);
}

bool ViewUpscale::Init(std::string& error) {
  if (!program_.Build(shaders::kScreenVertex, shaders::kUpscaleFragment, error)) return false;
  glGenVertexArrays(1, &empty_vao_);
  return true;
}

void ViewUpscale::Draw(const RenderTarget& view, int width, int height) {
  program_.Use();
  glUniform1i(program_.Uniform("u_view"), 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, view.texture());
  // No attribute arrays are enabled in it, so the vertex shader has just gl_VertexID to tell the
  // three corners apart.
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace bs
