// Registration of the test components, enums, struct and asset kind.
#include "Probes.h"

#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"

namespace loom::test {

// Gives the JSON loader the key names for the probe types' members and supplies the bodies that
// record waking. Both recorder classes append to the single list behind Wakes(), so the order of
// its entries is the order in which Awake and OnEnable ran across the scene. Palettes take another
// path: the registered kind reads a file and decodes it into a new Palette.
const Tag kPlayerTag{"Player"};
const Tag kFinishTag{"Finish"};

LOOM_ENUM(MoveType, Horizontal, Rotate, Swing, Roll)
LOOM_ENUM(Lane, LaneLeft, LaneMiddle, LaneRight)

LOOM_STRUCT(ColorPair) {
    r.Field("color", &ColorPair::color);
    r.Field("rim", &ColorPair::rim);
    r.Field("owner", &ColorPair::owner);
}

LOOM_COMPONENT(DataProbe) {
    r.Field("speed", &DataProbe::speed);
    r.Field("count", &DataProbe::count);
    r.Field("big", &DataProbe::big);
    r.Field("precise", &DataProbe::precise);
    r.Field("flag", &DataProbe::flag);
    r.Field("label", &DataProbe::label);
    r.Field("moveType", &DataProbe::moveType);
    r.Field("lane", &DataProbe::lane);
    r.Field("offset", &DataProbe::offset);
    r.Field("turn", &DataProbe::turn);
    r.Field("tint", &DataProbe::tint);
    r.Field("swatch", &DataProbe::swatch);
    r.Field("area", &DataProbe::area);
    r.Field("box", &DataProbe::box);
    r.Field("pairs", &DataProbe::pairs);
    r.Field("points", &DataProbe::points);
    r.Field("triple", &DataProbe::triple);
    r.Field("follow", &DataProbe::follow);
    r.Field("target", &DataProbe::target);
    r.Field("partner", &DataProbe::partner);
    r.Field("stops", &DataProbe::stops);
    r.Field("spawn", &DataProbe::spawn);
    r.Field("palette", &DataProbe::palette);
}

LOOM_COMPONENT(DataShape) { r.Field("radius", &DataShape::radius); }
LOOM_COMPONENT(DataBall) {
    // Base comes before bounce, matching the "radius, bounce" order that the registry test expects
    // from DataField::Names.
    r.Base<DataShape>();
    r.Field("bounce", &DataBall::bounce);
}
LOOM_COMPONENT(DataTracker) {
    r.Field("shape", &DataTracker::shape);
    r.Field("ball", &DataTracker::ball);
}
LOOM_COMPONENT(WakeRecorder) { r.Field("partner", &WakeRecorder::partner); }
LOOM_COMPONENT(EarlyRecorder) { r.Field("partner", &EarlyRecorder::partner); }

std::vector<std::string>& Wakes() {
    // Built on the first call and returned by reference, so a test that calls Wakes().clear()
    // empties the very list the recorders write to.
    static std::vector<std::string> wakes;
    return wakes;
}

namespace {
// An unset partner is written as "-", giving "Spark.Awake(-)" beside "A.Awake(C)". The partner is
// read during Awake itself, so a reference filled in later would show up as "-".
void RecordAwake(const Component& c, const Ref<GameObject>& partner) {
    Wakes().push_back(c.name() + ".Awake(" + (partner ? partner->name() : std::string("-")) + ")");
}

// The lambda runs for its side effect while statics are initialised; the bool only gives it
// something to initialise.
const bool kPaletteKind = [] {
    AssetDatabase::RegisterKind<Palette>("palettes/", [](AssetDatabase& db, const std::string& path) -> std::unique_ptr<Palette> {
        // Returning before the counter means a missing file does not add to Palette::loads.
        if (!db.Exists(path)) return nullptr;
        ++Palette::loads;
        LoadContext ctx(&db, db.DisplayName(path));
        auto palette = std::make_unique<Palette>();
        // The whole document is handed to the vector codec, so a palette file is the colour list
        // itself, with no "colors" key around it.
        FieldCodec<std::vector<Color32>>::Load(db.LoadJson(path), palette->colors, ctx);
        return palette;
    });
    return true;
}();
}  // namespace

void WakeRecorder::Awake() { RecordAwake(*this, partner); }
void WakeRecorder::OnEnable() { Wakes().push_back(name() + ".OnEnable"); }
void EarlyRecorder::Awake() { RecordAwake(*this, partner); }
void EarlyRecorder::OnEnable() { Wakes().push_back(name() + ".OnEnable"); }

}  // namespace loom::test
