/*
 * Keeps one GL texture per image, keyed by the image's address and watched through a weak pointer,
 * so the cache doesn't keep images alive. Get uploads on first use, and Collect deletes the copies
 * whose image is gone. All of it, the destructor included, needs the GL context to be current.
 */
#include "render/texture_cache.h"

#include <GLES3/gl3.h>

namespace bs {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.gl);
}

// The handle must not be null. A fresh upload leaves the new texture bound to GL_TEXTURE_2D, while
// a cached one isn't bound, so callers must bind the result themselves.
unsigned int TextureCache::Get(const TextureHandle& texture) {
  auto it = entries_.find(texture.get());
  if (it != entries_.end() && it->second.texture.lock() != texture) {
    // Another image now lives where a freed one was.
    glDeleteTextures(1, &it->second.gl);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    it = entries_.emplace(texture.get(), Entry{texture, Upload(*texture)}).first;
  }
  return it->second.gl;
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.gl);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned int TextureCache::Upload(const Texture& texture) {
  GLuint gl = 0;
  glGenTextures(1, &gl);
  glBindTexture(GL_TEXTURE_2D, gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Seen from afar and at a slant, a texture would sparkle without its smaller copies.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return gl;
}

}  // namespace bs
