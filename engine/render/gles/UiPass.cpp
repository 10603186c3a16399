#include "engine/render/gles/UiPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "ShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// Pixels around a shape drawn past its edge, so the anti-aliased rim is never clipped by the quad.
constexpr float SHAPE_MARGIN = 1.0f;
// The cut of an element that is not filled: far right of any screen.
constexpr float NO_CUT = 1e9f;
// The distance value of a glyph's outline (the baker stores 128 of 255 there).
constexpr float GLYPH_EDGE = 128.0f / 255.0f;

const char* const VERTEX_SHADER = R"(#version 300 es
uniform vec2 u_viewport;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_shape;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_stroke;
out vec2 v_local;
out vec4 v_shape;
out vec4 v_color;
out float v_stroke;
void main() {
    v_local = a_local;
    v_stroke = a_stroke;
    v_shape = a_shape;
    v_color = a_color;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes: the signed distance (pixels) to a box with rounded corners, a circle when the radius is
// half the side; a hollow shape keeps the band v_stroke pixels inside the edge; coverage is half a
// pixel either side of the edge. Text: the atlas holds the
// distance, scaled to screen pixels by v_shape.x; an outline or shadow moves the edge out by
// v_shape.y pixels and spreads it over -v_shape.z pixels (1 for crisp letters). Both are cut at
// v_shape.w (the fill).
const char* const FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D u_atlas;
uniform float u_glyphEdge;
in vec2 v_local;
in vec4 v_shape;
in vec4 v_color;
in float v_stroke;
out vec4 o_color;
void main() {
    float coverage;
    if (v_shape.z < 0.0) {
        float distance = (texture(u_atlas, v_local).r - u_glyphEdge) * v_shape.x + v_shape.y;
        coverage = clamp(distance / -v_shape.z + 0.5, 0.0, 1.0);
    } else {
        vec2 q = abs(v_local) - (v_shape.xy - v_shape.z);
        float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
        if (v_stroke > 0.0) distance = abs(distance + v_stroke * 0.5) - v_stroke * 0.5;
        coverage = clamp(0.5 - distance, 0.0, 1.0);
    }
    coverage *= clamp(v_shape.w - gl_FragCoord.x + 0.5, 0.0, 1.0);
    float alpha = v_color.a * coverage;
    o_color = vec4(v_color.rgb * alpha, alpha);
}
)";

uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

void SetColor(UiPass::Vertex& vertex, const Color& color) {
    vertex.r = ToByte(color.r);
    vertex.g = ToByte(color.g);
    vertex.b = ToByte(color.b);
    vertex.a = ToByte(color.a);
}

}  // namespace

UiPass::UiPass(Runtime& runtime) : _runtime(runtime) {}

UiPass::~UiPass() = default;

bool UiPass::Initialize(std::string& error) {
    if (_program) return true;
    const GLuint program = LinkShaderProgram(VERTEX_SHADER, FRAGMENT_SHADER, "UI", error);
    if (!program) return false;
    _program = program;
    _viewportLocation = glGetUniformLocation(program, "u_viewport");
    _atlasLocation = glGetUniformLocation(program, "u_atlas");
    glUseProgram(program);
    glUniform1i(_atlasLocation, 0);
    glUniform1f(glGetUniformLocation(program, "u_glyphEdge"), GLYPH_EDGE);
    glUseProgram(0);

    const FontAtlas& font = UiFont();
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.Pixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, halfW)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, stroke)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    _bufferQuads = 0;
    return true;
}

void UiPass::Release() {
    _program = 0;
    _vertexArray = 0;
    _vertexBuffer = 0;
    _indexBuffer = 0;
    _fontTexture = 0;
    _viewportLocation = -1;
    _atlasLocation = -1;
    _bufferQuads = 0;
}

void UiPass::Shutdown() {
    if (!_program) return;
    glDeleteProgram(_program);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteTextures(1, &_fontTexture);
    Release();
}

void UiPass::Draw(int width, int height, RenderStats& stats) {
    if (!_program || width <= 0 || height <= 0) return;
    UiSystem* system = _runtime.FindSystem<UiSystem>();
    if (!system) return;

    _vertices.clear();
    // Equal sort orders keep the order of enabling: the canvas enabled last draws on top. An
    // insertion sort: stable, allocation-free (std::stable_sort takes a buffer), and canvases are few.
    _sorted.assign(system->Canvases().begin(), system->Canvases().end());
    for (size_t i = 1; i < _sorted.size(); ++i) {
        Canvas* canvas = _sorted[i];
        size_t j = i;
        for (; j > 0 && _sorted[j - 1]->SortOrder() > canvas->SortOrder(); --j) _sorted[j] = _sorted[j - 1];
        _sorted[j] = canvas;
    }
    for (Canvas* canvas : _sorted)
        if (canvas->IsActiveAndEnabled()) DrawCanvas(*canvas);
    if (_vertices.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The shader writes premultiplied colour.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_viewportLocation, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glBindVertexArray(_vertexArray);
    Flush(stats);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiPass::Flush(RenderStats& stats) {
    const size_t quads = _vertices.size() / 4;
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (quads > _bufferQuads) {
        // Grown to the next power of two so a UI that changes a little never resizes again.
        size_t capacity = 64;
        while (capacity < quads) capacity *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
        // The index pattern never changes: two triangles per quad. Built once per growth only.
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            const auto base = static_cast<uint32_t>(q * 4);
            const uint32_t pattern[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
            std::copy(pattern, pattern + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        _bufferQuads = capacity;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(quads * 2);
}

void UiPass::DrawCanvas(Canvas& canvas) {
    GameObject& object = canvas.GetGameObject();
    const UiSpace space = canvas.Space();
    const Rect screenRect{space.rect.min * space.pixelsPerUnit, space.rect.max * space.pixelsPerUnit};
    DrawObject(object, space, screenRect);
    DrawChildren(object, space);
}

void UiPass::DrawChildren(GameObject& object, const UiSpace& space) {
    const std::vector<Transform*>& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->GetGameObject();
        // A nested canvas draws on its own, in its sort order.
        if (!child.ActiveInHierarchy() || child.GetComponent<Canvas>()) continue;
        if (const RectTransform* rect = child.GetComponent<RectTransform>()) {
            const RectPlacement placement = rect->Place(space);
            DrawObject(child, placement.content, placement.screenRect);
            DrawChildren(child, placement.content);
        } else {
            UiSpace passed = space;
            passed.ownsTransforms = false;
            DrawChildren(child, passed);
        }
    }
}

void UiPass::DrawObject(GameObject& object, const UiSpace& content, const Rect& screenRect) {
    // Pixels per canvas unit of this element, its own scale and its parents' included.
    const Vector2 pixelScale = content.scale * content.pixelsPerUnit;
    const Vector2 size = screenRect.Size();
    if (size.x <= 0 || size.y <= 0) return;
    for (const auto& component : object.Components()) {
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            const Color& color = image->GetColor();
            if (!image->IsActiveAndEnabled() || color.a <= 0 || image->FillAmount() <= 0) continue;
            Vertex shared{};
            shared.halfW = size.x * 0.5f;
            shared.halfH = size.y * 0.5f;
            const float halfSide = std::min(shared.halfW, shared.halfH);
            switch (image->Shape()) {
                case ImageShape::Rectangle: shared.radius = 0; break;
                case ImageShape::RoundedRectangle:
                    shared.radius = std::clamp(image->CornerRadius() * std::min(pixelScale.x, pixelScale.y), 0.0f, halfSide);
                    break;
                case ImageShape::Circle: shared.radius = halfSide; break;
            }
            shared.cutX = image->FillAmount() >= 1 ? NO_CUT : screenRect.min.x + size.x * image->FillAmount();
            shared.stroke = std::max(image->StrokeWidth() * std::min(pixelScale.x, pixelScale.y), 0.0f);
            SetColor(shared, color);
            const Rect quad{screenRect.min - SHAPE_MARGIN, screenRect.max + SHAPE_MARGIN};
            const Vector2 local = size * 0.5f + SHAPE_MARGIN;
            PushQuad(quad, shared, -local, local, glm::radians(image->Rotation()));
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            if (text->IsActiveAndEnabled() && !text->GetText().empty()) DrawText(*text, pixelScale, screenRect);
        }
    }
}

void UiPass::DrawText(const Text& text, Vector2 pixelScale, const Rect& screenRect) {
    // The outline and shadow take the letters' alpha too, so a text fading out fades as a whole.
    const float alpha = text.GetColor().a;
    if (alpha <= 0) return;
    const bool outline = text.HasOutline();
    const bool shadow = text.HasShadow();
    const FontAtlas& font = UiFont();
    const float fontPixels = text.FontSize() * pixelScale.y;
    LayoutText(font, text.GetText(), fontPixels, text.Alignment(), screenRect, _glyphs);
    Vertex shared{};
    // Screen pixels of distance the atlas's whole 0..1 range spans at this size.
    shared.halfW = font.DistanceRange() * fontPixels / font.LineHeight();
    shared.halfH = 0;
    shared.radius = -1;
    shared.cutX = NO_CUT;
    // The field stops this far outside the outline (value 0), and so does anything grown from it;
    // half a pixel is kept for the rim's anti-aliasing.
    const float reach = std::max(shared.halfW * GLYPH_EDGE - 0.5f, 0.0f);
    const float outlineGrow = outline ? std::min(text.OutlineWidth() * pixelScale.y, reach) : 0.0f;
    if (shadow) {
        Vertex blurred = shared;
        const float softness = std::clamp(text.ShadowSoftness() * pixelScale.y, 1.0f, std::max(2 * reach, 1.0f));
        // The shadow is the outlined silhouette's; its blur is centred on that edge.
        blurred.halfH = std::min(outlineGrow, std::max(reach - softness * 0.5f, 0.0f));
        blurred.radius = -softness;
        Color color = text.ShadowColor();
        color.a *= alpha;
        SetColor(blurred, color);
        PushGlyphs(blurred, text.ShadowOffset() * pixelScale);
    }
    if (outline) {
        Vertex grown = shared;
        grown.halfH = outlineGrow;
        Color color = text.OutlineColor();
        color.a *= alpha;
        SetColor(grown, color);
        PushGlyphs(grown, Vector2{0, 0});
    }
    SetColor(shared, text.GetColor());
    PushGlyphs(shared, Vector2{0, 0});
}

void UiPass::PushGlyphs(const Vertex& shared, Vector2 offset) {
    for (const GlyphQuad& glyph : _glyphs)
        PushQuad(Rect{glyph.rect.min + offset, glyph.rect.max + offset}, shared, glyph.uv0, glyph.uv1);
}

void UiPass::PushQuad(const Rect& rect, const Vertex& shared, Vector2 uv0, Vector2 uv1, float turn) {
    // Corners in the order bottom left, bottom right, top left, top right (the index pattern's).
    Vector2 corners[4] = {rect.min, {rect.max.x, rect.min.y}, {rect.min.x, rect.max.y}, rect.max};
    if (turn != 0) {
        const Vector2 centre = rect.Center();
        const float c = std::cos(turn), s = std::sin(turn);
        for (Vector2& corner : corners) {
            const Vector2 d = corner - centre;
            corner = centre + Vector2{c * d.x - s * d.y, s * d.x + c * d.y};
        }
    }
    const Vector2 uvs[4] = {uv0, {uv1.x, uv0.y}, {uv0.x, uv1.y}, uv1};
    for (int i = 0; i < 4; ++i) {
        Vertex vertex = shared;
        vertex.x = corners[i].x;
        vertex.y = corners[i].y;
        vertex.u = uvs[i].x;
        vertex.v = uvs[i].y;
        _vertices.push_back(vertex);
    }
}

}  // namespace Engine
