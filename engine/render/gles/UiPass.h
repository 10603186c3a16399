#pragma once
// UiPass: draws the user interface over the 3D picture with OpenGL ES 3.0 (WebGL2). Every enabled
// canvas draws in sort order (equal orders: the one enabled first below), and each element in
// hierarchy order, so later siblings and children draw on top. Only active, enabled graphics draw.
//
// Images are rectangles, rounded rectangles or circles whose anti-aliased edges come from the
// shape's distance in the fragment shader, cut at their fill amount; texts are quads from the
// font atlas (a distance field, so edges stay smooth at any size); a text's shadow and outline
// come from the same field, grown, blurred or moved, in quads drawn before its letters; a pressed
// button draws at its press scale (the layout carries it). Everything is alpha blended, in pixels
// with the origin at the bottom left. All quads of a frame go into one dynamic vertex buffer, reused every frame, and
// one shader draws shapes and text alike, so the whole UI is one draw call. Steady state
// allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace Engine {

class Canvas;
class GameObject;
class Runtime;
struct RenderStats;
struct UiSpace;

class UiPass {
public:
    explicit UiPass(Runtime& runtime);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Makes the shader, the font texture and the buffers; needs a current GLES 3.0 context.
    // False, with the reason, when a shader fails to build.
    bool Initialize(std::string& error);
    // Forgets every GL object without deleting it (the context is gone: a lost WebGL context).
    // Initialize again on the new context.
    void Release();
    // Deletes the GL objects; the context must be current.
    void Shutdown();
    bool IsInitialized() const { return _program != 0; }

    // Draws the UI into the bound framebuffer of width x height pixels; adds its draw calls and
    // quads to stats. Leaves blending off and depth testing off.
    void Draw(int width, int height, RenderStats& stats);

    // One quad's corner as the vertex shader reads it.
    struct Vertex {
        float x, y;            // pixels
        float u, v;            // atlas texture coordinates (text), or the shape's local position in pixels
        float halfW, halfH;    // shapes: half size in pixels; text: the distance field's screen range (pixels)
                               // and how far the shape grows past the letters' outline (pixels)
        float radius;          // shapes: corner radius in pixels; text: minus the edge's blur width (pixels, >= 1)
        float cutX;            // pixels: nothing right of it draws (the fill amount)
        float stroke;          // shapes: width of a hollow shape's outline in pixels (0: filled)
        uint8_t r, g, b, a;    // colour, premultiplied in the shader
    };

private:
    void DrawCanvas(Canvas& canvas);
    void DrawChildren(GameObject& object, const UiSpace& space);
    void DrawObject(GameObject& object, const UiSpace& content, const Rect& screenRect);
    void DrawText(const Text& text, Vector2 pixelScale, const Rect& screenRect);
    // One quad per laid-out glyph, moved by offset pixels.
    void PushGlyphs(const Vertex& shared, Vector2 offset);
    // turn: radians counter-clockwise about the rect's centre (the corners move, uv0..uv1 stay).
    void PushQuad(const Rect& rect, const Vertex& shared, Vector2 uv0, Vector2 uv1, float turn = 0);
    void Flush(RenderStats& stats);

    Runtime& _runtime;
    uint32_t _program = 0;
    uint32_t _vertexArray = 0;
    uint32_t _vertexBuffer = 0;
    uint32_t _indexBuffer = 0;
    uint32_t _fontTexture = 0;
    int _viewportLocation = -1;
    int _atlasLocation = -1;
    size_t _bufferQuads = 0;  // quads the GL buffers hold

    std::vector<Vertex> _vertices;
    std::vector<GlyphQuad> _glyphs;
    std::vector<Canvas*> _sorted;
};

}  // namespace Engine
