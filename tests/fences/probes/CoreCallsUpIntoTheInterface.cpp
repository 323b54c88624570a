// Linked alone as a shared module is: a call to a function of a higher module, declared by hand (as if
// its header had been copied), leaves an undefined symbol that the link must refuse.
namespace loom {
class UIView {
public:
    static void All();
};
#ifdef LOOM_PROBE_CALL
void FenceProbe() { UIView::All(); }
#else
void FenceProbe() {}
#endif
}  // namespace loom
