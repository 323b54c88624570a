// TemplateWriter: the file around the object entries, and its text.
#include "platform/data/TemplateWriter.h"


#include "platform/data/Json.h"
#include "platform/data/internal/ObjectWriter.h"
#include "platform/data/SaveContext.h"

namespace loom {
namespace {

// One line with the spaces a person would type: [0.0, 0.75, -2.0], {"asset": "meshes/Cube"}.
void Compact(const Json& j, std::string& out) {
    if (!j.is_structured() || j.empty()) {
        out += j.dump(-1, ' ', false, Json::error_handler_t::strict);
        return;
    }
    const bool object = j.is_object();
    out += object ? "{" : "[";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it != j.begin()) out += ", ";
        if (object) out += Json(it.key()).dump() + ": ";
        Compact(*it, out);
    }
    out += object ? "}" : "]";
}

// Pretty text that stays close to hand-written files: what fits on a line (a position, a colour, a
// short instance entry) on one line, everything else one entry per line.
void Print(const Json& j, std::size_t indent, std::string& out) {
    constexpr std::size_t kLine = 110;
    std::string line;
    Compact(j, line);
    if (!j.is_structured() || j.empty() || indent + line.size() <= kLine) {
        out += line;
        return;
    }
    const bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it != j.begin()) out += ",\n";
        // Appended piece by piece: building the pieces with + trips GCC 12's -Wstringop-overflow at -O3
        // (a false positive inside std::string).
        out.append(indent + 2, ' ');
        if (object) {
            out += Json(it.key()).dump();
            out += ": ";
        }
        Print(*it, indent + 2, out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += object ? '}' : ']';
}

std::string Text(const Json& j, SaveContext& ctx) {
    std::string out;
    try {
        Print(j, 0, out);
    } catch (const Json::type_error&) {
        ctx.Fail("a string in it is not valid UTF-8, which data files cannot hold");
    }
    return out + "\n";
}

}  // namespace

std::string TemplateWriter::Write(const GameObject& root, AssetDatabase& assets, const std::string& file) {
    SaveContext ctx(&assets, file);
    ObjectWriter writer(assets, ctx, ObjectWriter::Mode::Template, {&root});
    ctx.SetPaths(&writer);
    return Text(writer.Entry(root), ctx);
}

std::string TemplateWriter::WriteScene(const std::string& name, const std::vector<GameObject*>& roots,
                                       AssetDatabase& assets, const std::string& file) {
    SaveContext ctx(&assets, file);
    ObjectWriter writer(assets, ctx, ObjectWriter::Mode::Scene, {roots.begin(), roots.end()});
    ctx.SetPaths(&writer);
    Json scene = {{"name", name}, {"objects", Json::array()}};
    auto at = ctx.At("objects");
    for (std::size_t i = 0; i < roots.size(); ++i) {
        auto item = ctx.At(i);
        scene["objects"].push_back(writer.Entry(*roots[i]));
    }
    return Text(scene, ctx);
}

}  // namespace loom
