// How the pixel-operation managers keep their module-wide objects: the
// screen buffer's managers create them and delete them again.
#pragma once

namespace graphics {

template <typename T>
void DestroyObject(T*& p) {
  delete p;
  p = nullptr;
}

// A screen buffer made while another exists takes the objects over; the old
// ones are deleted rather than lost.
template <typename T>
void InstallObject(T*& p) {
  delete p;
  p = new T;
}

}  // namespace graphics
