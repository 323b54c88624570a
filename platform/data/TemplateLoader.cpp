// TemplateLoader: one object entry, references resolved against its root.
#include "platform/data/TemplateLoader.h"

#include <filesystem>

#include "platform/data/AssetDatabase.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/internal/ObjectBuilder.h"

namespace loom {

GameObject* TemplateLoader::LoadText(AssetDatabase& assets, std::string_view text, const std::string& file,
                                     Scene& into, const std::function<void(GameObject*)>& onRoot) {
    Json entry = ParseJson(text, file);
    LoadContext ctx(&assets, file);
    ObjectBuilder builder(assets, ctx, into, ObjectBuilder::Mode::Template);
    builder.onRoot = onRoot;
    ctx.SetLookup(&builder);
    // A root without a name is called after its file.
    GameObject* root = builder.Build(entry, nullptr, std::filesystem::path(file).stem().string());
    ctx.ResolveRefs();
    return root;
}

}  // namespace loom
