#include "platform/Tessellator.hpp"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <new>

namespace platform {

namespace {

using Vertex = std::array<GLdouble, 3>;

// What the callbacks share during one tessellation.
struct TessState {
    std::deque<Vertex> vertices;  // stable addresses: GLU keeps pointers into it
    std::vector<TessPoint> triangles;
    std::string error;
    GLenum primitive = 0;
    bool failed = false;

    void fail(std::string message) {
        if (!failed) error = std::move(message);
        failed = true;
    }
};

void GLAPIENTRY onBegin(GLenum type, void* data) {
    auto* s = static_cast<TessState*>(data);
    s->primitive = type;
    if (type != GL_TRIANGLES) s->fail("tessellator produced a primitive other than triangles");
}

void GLAPIENTRY onVertex(void* vertex, void* data) {
    auto* s = static_cast<TessState*>(data);
    if (s->failed || s->primitive != GL_TRIANGLES) return;
    const auto* v = static_cast<const Vertex*>(vertex);
    try {
        s->triangles.push_back({static_cast<float>((*v)[0]), static_cast<float>((*v)[1])});
    } catch (const std::bad_alloc&) {
        s->fail("out of memory while tessellating");
    }
}

void GLAPIENTRY onEnd(void*) {}

// With an edge-flag callback set, GLU hands out separate triangles only
// (no fans or strips).
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY onCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out,
                          void* data) {
    auto* s = static_cast<TessState*>(data);
    try {
        s->vertices.push_back({coords[0], coords[1], coords[2]});
        *out = &s->vertices.back();
    } catch (const std::bad_alloc&) {
        s->fail("out of memory while tessellating");
        // GLU needs a vertex in any case; the result is thrown away.
        static Vertex spare{};
        *out = &spare;
    }
}

void GLAPIENTRY onError(GLenum code, void* data) {
    auto* s = static_cast<TessState*>(data);
    const GLubyte* text = gluErrorString(code);
    s->fail(text ? std::string("tessellation failed: ") + reinterpret_cast<const char*>(text)
                 : std::string("tessellation failed"));
}

struct TessDelete {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

template <typename F>
void setCallback(GLUtesselator* tess, GLenum which, F* fn) {
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(fn));
}

} // namespace

Tessellation tessellate(const std::vector<std::vector<TessPoint>>& contours, WindingRule rule) {
    Tessellation result;
    bool any = false;
    for (const auto& contour : contours) {
        for (const TessPoint& p : contour) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                result.error = "polygon has a point that is not a finite number";
                return result;
            }
        }
        if (contour.size() >= 3) any = true;
    }
    if (!any) return result;

    std::unique_ptr<GLUtesselator, TessDelete> tess(gluNewTess());
    if (!tess) {
        result.error = "could not create a tessellator";
        return result;
    }
    TessState state;
    setCallback(tess.get(), GLU_TESS_BEGIN_DATA, &onBegin);
    setCallback(tess.get(), GLU_TESS_VERTEX_DATA, &onVertex);
    setCallback(tess.get(), GLU_TESS_END_DATA, &onEnd);
    setCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, &onEdgeFlag);
    setCallback(tess.get(), GLU_TESS_COMBINE_DATA, &onCombine);
    setCallback(tess.get(), GLU_TESS_ERROR_DATA, &onError);
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE,
                    rule == WindingRule::Odd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // Every contour lies in the z = 0 plane; naming the normal keeps GLU from
    // guessing it (and the triangles counter-clockwise with y pointing up).
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    // All input vertices exist before the polygon starts, so their addresses
    // stay fixed while GLU holds them.
    for (const auto& contour : contours) {
        if (contour.size() < 3) continue;
        for (const TessPoint& p : contour) state.vertices.push_back({p.x, p.y, 0.0});
    }

    std::size_t next = 0;
    gluTessBeginPolygon(tess.get(), &state);
    for (const auto& contour : contours) {
        if (contour.size() < 3) continue;
        gluTessBeginContour(tess.get());
        for (std::size_t i = 0; i < contour.size(); ++i, ++next) {
            Vertex& v = state.vertices[next];
            gluTessVertex(tess.get(), v.data(), &v);
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());

    if (state.failed) {
        result.error = state.error;
        return result;
    }
    if (state.triangles.size() % 3 != 0) {
        result.error = "tessellation ended inside a triangle";
        return result;
    }
    // GLU may hand out slivers of zero area along collinear edges; they cover
    // nothing and are left out.
    const auto& t = state.triangles;
    result.triangles.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const double area2 = (double(t[i + 1].x) - t[i].x) * (double(t[i + 2].y) - t[i].y) -
                             (double(t[i + 1].y) - t[i].y) * (double(t[i + 2].x) - t[i].x);
        if (area2 == 0.0) continue;
        result.triangles.insert(result.triangles.end(), t.begin() + i, t.begin() + i + 3);
    }
    return result;
}

} // namespace platform
