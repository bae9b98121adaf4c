// Loads a conic section from arbitrary bytes, then asks it everything a worksheet would: validity,
// key, forms, eccentricity, window tests, the automatic window, the curve in a few windows and the
// graphs built around it.  Conics come only from documents, so a loaded one is outside input.
#include "foundation/objects/carchive.h"
#include "graphs/mconiccircle.h"
#include "graphs/mellipse.h"
#include "graphs/mgeometrygraph.h"
#include "graphs/mhyperbola.h"
#include "graphs/mparabola.h"
#include "objects/mbinaryrelation.h"

#include <QApplication>
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to be set
    // before the next line; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held by pointer and not deleted, so no application teardown runs when the process exits.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

namespace {

void useTypedParts(const MConicSection& conic)
{
    // The output variables are shared by the blocks below and their values are not checked: these
    // calls look for crashes and hangs, not for wrong answers.
    MOrderedPair p1, p2;
    MEquation e1, e2;
    double r1 = 0, r2 = 0;
    if (auto* p = dynamic_cast<const MParabola*>(&conic)) {
        p->vertex(p1);
        p->focus(p2);
        p->directrix(e1);
        p->explicitEquation(e2);
        (void)p->opensUpward();
        (void)p->opensRightward();
        (void)p->yAt(1.5);
        (void)p->xAt(-2.5);
        p->xValuesAtY(3, r1, r2);
        p->yValuesAtX(-3, r1, r2);
    }
    if (auto* h = dynamic_cast<const MHyperbola*>(&conic)) {
        h->centre(p1);
        h->vertices(p1, p2);
        h->foci(p1, p2);
        h->asymptotes(e1, e2);
        (void)h->tangentAt(1, 2);
        (void)h->yValuesAtX(4, r1, r2);
        (void)h->xValuesAtY(-4, r1, r2);
        // The tracing works on any curve heights; its depth is bounded by the caller.
        (void)h->branchAlongY(3, 0, -3, true, 8);
        (void)h->branchAlongX(3, 0, -3, false, 8);
    }
    if (auto* e = dynamic_cast<const MEllipse*>(&conic)) {
        e->centre(p1);
        e->vertices(p1, p2);
        e->foci(p1, p2);
        (void)e->isMajorAxisHorizontal();
    }
    if (auto* c = dynamic_cast<const MConicCircle*>(&conic)) {
        c->centre(p1);
        (void)c->radius();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::Loading);
    std::unique_ptr<MConicSection> conic;
    // Bytes that do not load are the normal case, so the two loading exceptions end the attempt
    // quietly. An exception of another type escapes and fails the run.
    try {
        conic.reset(ar.readObjectOf<MConicSection>());
    } catch (const MArchiveException&) {
    } catch (const MLoadingFutureVersionException&) {
    }
    ar.detachDevice();
    // Empty both after a rejected record and when the reader hands back no object.
    if (!conic)
        return 0;

    (void)conic->isValid();
    int k1 = 0, k2 = 0, k3 = 0;
    conic->numericKey(k1, k2, k3);
    (void)conic->conicName();
    MEquation standard;
    conic->standardEquation(standard);
    (void)standard.toText();
    (void)conic->eccentricity();
    // From a window smaller than most curves need to one of a million, so that both tight and very
    // large bounds are tested.
    for (int half : {1, 5, 10, 1000000})
        (void)conic->fitsInWindow(half);
    useTypedParts(*conic);
    MConicWindow window;
    (void)conic->automaticWindow(window);
    // An ordinary window, one of zero width and height, whose extent cannot be divided by, and one
    // from -2000000000 to 2000000000, whose span of 4000000000 is more than a 32-bit int holds.
    for (const MConicCanvas& canvas : {MConicCanvas {-10, 10, -10, 10, nullptr},
             MConicCanvas {0, 0, 0, 0, nullptr}, MConicCanvas {-2000000000, 2000000000, -3, 3, nullptr}})
        (void)conic->drawCurve(canvas);
    (void)conic->graphInSquareWindow(10, 2880);
    (void)conic->autoGraph(2880);
    MGeometryGraph graph(-6, 6, -6, 6, 2880, 2880, false, false, true, false, "");
    (void)conic->drawInto(&graph);

    // Stored, loaded and stored again, the record is the same.
    auto store = [](const CObject* object) {
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        {
            // The inner scope destroys the archive while its device is still open and before the
            // bytes are returned.
            CArchive ar(&device, CArchive::Storing);
            ar.writeObject(object);
        }
        return out;
    };
    // The comparison starts from this first stored form rather than from the input, which may hold
    // further bytes after the object.
    QByteArray first = store(conic.get());
    QBuffer reread(&first);
    reread.open(QIODevice::ReadOnly);
    std::unique_ptr<MConicSection> back;
    {
        // This load has no try block: a record the program has just written must read back, so an
        // exception here fails the run.
        CArchive ar(&reread, CArchive::Loading);
        back.reset(ar.readObjectOf<MConicSection>());
        ar.detachDevice();
    }
    // A missing object or a single differing byte aborts, which the fuzzer reports together with
    // the input that led to it.
    if (!back || store(back.get()) != first)
        abort();
    return 0;
}
