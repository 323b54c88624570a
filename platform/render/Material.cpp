// Material: the ids of the main colour and texture, looked up once.
#include "platform/render/Material.h"

namespace loom {

int Material::ColorId() {
    static const int id = PropertyName::ToId("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = PropertyName::ToId("_MainTex");
    return id;
}

}  // namespace loom
