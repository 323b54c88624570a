// TemplateWriter: writes scene objects back as the data files they load from, for tools such as a level
// editor. A template file written from an object tree loads back (TemplateLoader, or as an asset) to the
// same objects: names, tags, layers, active flags, local poses, components in order with their enabled
// flags and every registered field, references to the same objects (by path in the file) and to the
// same assets and template roots (by asset path). Objects cloned from a template asset are written as
// instances of it, with what differs from it as overrides, while what lies below their root is as in
// the template.
//
// Values that cannot be read back the same fail with DataError naming the file and the pointer of the
// value ("levels/L3.json: /children/2/components/0/target: it refers to \"Far\", which is neither in this
// file nor the root of a template asset"); nothing is written then.
#pragma once

#include <string>
#include <vector>

namespace loom {

class AssetDatabase;
class GameObject;

class TemplateWriter {
public:
    // The text of a template file whose root is `root` (named `file` in errors). `assets` names the
    // assets and template roots its references and asset fields point at.
    static std::string Write(const GameObject& root, AssetDatabase& assets, const std::string& file);
    // The text of a scene file {"name": name, "objects": [...]} holding `roots` (names in references
    // then start with a root's name).
    static std::string WriteScene(const std::string& name, const std::vector<GameObject*>& roots, AssetDatabase& assets,
                                  const std::string& file);
};

}  // namespace loom
