/*
 * Draws a frame with OpenGL ES 3: opaque meshes, the sky, transparent meshes, then the UI. Render
 * does nothing until Initialize has succeeded. It has the render system rebuild the draw list,
 * uploads meshes it does not hold yet, copies all instances into one buffer and walks the batches
 * once per material. DrawSky and DrawBatches share one vertex array and put its enabled attributes
 * back as they found them. Shutdown deletes the GL objects, while Release only forgets their
 * names.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderSystem.h"
#include "ShaderProgram.h"

namespace Engine {

namespace {

// Attribute slots shared by the shader and the vertex setup.
constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint NORMAL_SLOT = 1;
// An attribute holds at most four floats, so the matrix goes in as columns. Loops run from
// MODEL_SLOT to COLOR_SLOT, so the per-instance slots must stay contiguous with the colour last.
constexpr GLuint MODEL_SLOT = 2;  // four columns: 2..5
constexpr GLuint COLOR_SLOT = 6;

// For an axis stretched by 2, the squared length is 4, so a normal of 1 along it becomes 2 * 1 / 4
// = 0.5, the inverse scale that normals need. The 1e-12 floor avoids dividing by zero when an axis
// is flattened to nothing. View space looks along -Z, hence the minus that makes v_depth positive
// in front of the camera.
const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform mat4 u_view;
out vec3 v_normal;
out vec4 v_color;
out float v_depth;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Stretched unit meshes must not tilt their faces' normals. For a rotation times an axis
    // scale (every instance but a rotated child of a stretched parent), the inverse transpose is
    // the matrix itself with each axis divided by its squared length: no inverse per vertex.
    mat3 axes = mat3(model);
    vec3 lengths2 = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
    v_normal = axes * (a_normal / max(lengths2, vec3(1e-12)));
    v_color = a_color;
    v_depth = -(u_view * world).z;
    gl_Position = u_viewProjection * world;
}
)";

// The ambient light blends by the normal's height: facing up takes the sky colour, sideways an
// even mix, down the ground colour. Faces turned from the light get ambient alone. Fog grows
// linearly with depth: with a range of 20 to 100, a depth of 60 is half fogged. Fog leaves alpha
// as it was.
const char* const MESH_FRAGMENT = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec4 v_color;
in float v_depth;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 lit = v_color.rgb * (ambient + u_lightColor * max(dot(n, u_toLight), 0.0));
    float fog = clamp((v_depth - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
    o_color = vec4(mix(lit, u_fogColor, fog), v_color.a);
}
)";

// One triangle that covers the screen. Each pixel's colour follows how far above the horizon its
// view ray points, so the horizon colour meets the fogged far ground without a seam.
const char* const SKY_VERTEX = R"(#version 300 es
out vec2 v_ndc;
void main() {
    v_ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // On the far plane: drawn after the opaque meshes, it fills only what they leave uncovered.
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform float u_topElevation;
out vec4 o_color;
void main() {
    vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float t = clamp(ray.y / u_topElevation, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_top, t * (2.0 - t)), 1.0);
}
)";

// Writes to the program in use, so glUseProgram must come first. Alpha is dropped.
void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

GlesRenderer::GlesRenderer(Runtime& runtime) : _runtime(runtime), _ui(runtime) {}

GlesRenderer::~GlesRenderer() = default;

// Needs a current GL context. A call when already initialized does nothing and succeeds. A failure
// after the first program is linked goes through Shutdown, so a later attempt starts from nothing.
bool GlesRenderer::Initialize(std::string& error) {
    if (IsInitialized()) return true;
    _program = LinkShaderProgram(MESH_VERTEX, MESH_FRAGMENT, "mesh", error);
    if (!_program) return false;
    _skyProgram = LinkShaderProgram(SKY_VERTEX, SKY_FRAGMENT, "sky", error);
    if (!_skyProgram) {
        Shutdown();
        return false;
    }
    // Locations stay fixed once a program is linked, so they are looked up once here rather than
    // every frame.
    _viewProjection = glGetUniformLocation(_program, "u_viewProjection");
    _view = glGetUniformLocation(_program, "u_view");
    _lightDir = glGetUniformLocation(_program, "u_toLight");
    _lightColor = glGetUniformLocation(_program, "u_lightColor");
    _ambientSky = glGetUniformLocation(_program, "u_ambientSky");
    _ambientGround = glGetUniformLocation(_program, "u_ambientGround");
    _fogColor = glGetUniformLocation(_program, "u_fogColor");
    _fogRange = glGetUniformLocation(_program, "u_fogRange");
    _skyTop = glGetUniformLocation(_skyProgram, "u_top");
    _skyHorizon = glGetUniformLocation(_skyProgram, "u_horizon");
    _skyInverseViewProjection = glGetUniformLocation(_skyProgram, "u_inverseViewProjection");
    _skyTopElevation = glGetUniformLocation(_skyProgram, "u_topElevation");

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vertexArray);
    // The enabled flags and divisors are stored in the vertex array. A divisor of 1 moves the
    // model and colour on once per instance instead of once per vertex. The pointers themselves
    // are set for each batch in DrawBatches.
    for (GLuint slot = POSITION_SLOT; slot <= COLOR_SLOT; ++slot) glEnableVertexAttribArray(slot);
    for (GLuint slot = MODEL_SLOT; slot <= COLOR_SLOT; ++slot) glVertexAttribDivisor(slot, 1);
    glBindVertexArray(0);
    if (!_ui.Initialize(error)) {
        Shutdown();
        return false;
    }
    return true;
}

// Makes no GL calls on the names held here, so it also fits a context that is already gone.
// Emptying _meshes makes the next frame with meshes upload them again, and the zero size makes
// ReadPixels refuse until another frame is drawn.
void GlesRenderer::Release() {
    _program = _skyProgram = 0;
    _vertexArray = _instanceBuffer = 0;
    _instanceCapacity = 0;
    _meshes.clear();
    _width = _height = 0;
    _ui.Release();
}

// Needs the context still current. The checks let it clean up after an Initialize that stopped
// halfway, and the Release at the end zeroes the names so that nothing is deleted twice.
void GlesRenderer::Shutdown() {
    for (const GpuMesh& mesh : _meshes) glDeleteBuffers(1, &mesh.buffer);
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_program) glDeleteProgram(_program);
    if (_skyProgram) glDeleteProgram(_skyProgram);
    _ui.Shutdown();
    Release();
}

// A mesh's place in _meshes is its MeshId, so meshes are appended in id order: with 3 held and 5
// in the library, ids 3 and 4 are uploaded. A mesh already uploaded is not looked at again, so its
// geometry must not change afterwards.
void GlesRenderer::UploadNewMeshes() {
    const MeshLibrary& library = _runtime.GetSystem<RenderSystem>().Meshes();
    while (int(_meshes.size()) < library.Count()) {
        const MeshGeometry& geometry = library.Geometry(MeshId(_meshes.size()));
        GpuMesh mesh;
        glGenBuffers(1, &mesh.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(MeshVertex)),
                     geometry.vertices.data(), GL_STATIC_DRAW);
        mesh.vertexCount = int(geometry.vertices.size());
        _meshes.push_back(mesh);
    }
}

void GlesRenderer::DrawSky(const Matrix4& viewProjection) {
    // Stays off on return; Render sets the mask itself before the next drawing that depends on it.
    glDepthMask(GL_FALSE);
    glUseProgram(_skyProgram);
    const Matrix4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(_skyInverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    SetColor3(_skyTop, _look.skyTop);
    SetColor3(_skyHorizon, _look.skyHorizon);
    // The shader compares against a sine: 30 degrees becomes 0.5. The floor of 1 degree keeps its
    // division away from zero.
    glUniform1f(_skyTopElevation, std::sin(std::max(_look.skyTopElevation, 1.0f) * Math::DEG_TO_RAD));
    // The sky reads no attributes: keep the mesh arrays from being fetched for its three vertices.
    for (GLuint slot = POSITION_SLOT; slot <= COLOR_SLOT; ++slot) glDisableVertexAttribArray(slot);
    // The shader makes the corners from gl_VertexID: (-1, -1), (3, -1) and (-1, 3), a triangle
    // that contains the whole -1..1 screen square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    for (GLuint slot = POSITION_SLOT; slot <= COLOR_SLOT; ++slot) glEnableVertexAttribArray(slot);
    ++_stats.drawCalls;
    _stats.triangles += 1;
}

// The caller must have bound the vertex array, set the mesh program and its uniforms, and filled
// the instance buffer. The list is read as last built, not rebuilt, so that the batches' offsets
// match the instances Render uploaded.
void GlesRenderer::DrawBatches(int materialPass) {
    const DrawList& list = _runtime.GetSystem<RenderSystem>().CurrentDrawList();
    const std::vector<DrawInstance>& instances = list.Instances();
    constexpr GLsizei STRIDE = sizeof(DrawInstance);
    for (const DrawBatch& batch : list.Batches()) {
        if (int(batch.material) != materialPass || batch.mesh >= _meshes.size()) continue;
        const GpuMesh& mesh = _meshes[batch.mesh];
        // glVertexAttribPointer remembers the buffer bound at the time of the call. Position and
        // normal must therefore be set while the mesh buffer is bound, and the instance attributes
        // after the switch to the instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glVertexAttribPointer(POSITION_SLOT, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glVertexAttribPointer(NORMAL_SLOT, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        // A mesh of 36 vertices drawn 10 times counts 36 / 3 * 10 = 120 triangles.
        _stats.triangles += mesh.vertexCount / 3 * batch.count;
        if (_instancing) {
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
            // OpenGL ES 3.0 has no draw call that starts at a given instance, so the batch's start
            // goes into the pointers: a batch with first = 10 begins 10 * sizeof(DrawInstance)
            // bytes in. Each matrix column lies 16 bytes after the one before.
            const size_t base = size_t(batch.first) * sizeof(DrawInstance);
            for (GLuint column = 0; column < 4; ++column) {
                glVertexAttribPointer(MODEL_SLOT + column, 4, GL_FLOAT, GL_FALSE, STRIDE,
                                      reinterpret_cast<const void*>(base + offsetof(DrawInstance, model) +
                                                                    column * sizeof(float) * 4));
            }
            glVertexAttribPointer(COLOR_SLOT, 4, GL_FLOAT, GL_FALSE, STRIDE,
                                  reinterpret_cast<const void*>(base + offsetof(DrawInstance, color)));
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, batch.count);
            ++_stats.drawCalls;
        } else {
            // One call per object: the matrix and colour go in as constant attributes.
            for (GLuint slot = MODEL_SLOT; slot <= COLOR_SLOT; ++slot) glDisableVertexAttribArray(slot);
            for (int i = batch.first; i < batch.first + batch.count; ++i) {
                const DrawInstance& instance = instances[size_t(i)];
                for (GLuint column = 0; column < 4; ++column) {
                    glVertexAttrib4fv(MODEL_SLOT + column, &instance.model[int(column)][0]);
                }
                // Reads four floats starting at r, so the colour's components must lie in a row.
                glVertexAttrib4fv(COLOR_SLOT, &instance.color.r);
                glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
                ++_stats.drawCalls;
            }
            // The instanced path counts on these arrays being enabled, as Initialize left them.
            for (GLuint slot = MODEL_SLOT; slot <= COLOR_SLOT; ++slot) glEnableVertexAttribArray(slot);
        }
    }
}

// Returning early leaves the figures at zero, the time included.
void GlesRenderer::Render(Runtime& runtime) {
    const auto start = std::chrono::steady_clock::now();
    _stats = {};
    if (!IsInitialized()) return;
    RenderSystem& system = runtime.GetSystem<RenderSystem>();
    const DrawList& list = system.BuildDrawList();
    const Vector2 screen = runtime.GetSystem<ScreenSystem>().Size();
    // Kept for ReadPixels, which must read the size that was drawn.
    _width = int(screen.x);
    _height = int(screen.y);
    if (_width <= 0 || _height <= 0) return;
    _stats.instances = int(list.Instances().size());
    Camera* camera = runtime.GetSystem<CameraRegistry>().Main();

    glViewport(0, 0, _width, _height);
    // glClear obeys the depth mask: with writes off, last frame's depths would remain. Colour is
    // not cleared, because the meshes and the sky together cover the screen.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The sky sits at depth 1.0, exactly the cleared value, so GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_vertexArray);
    // Without a camera the sky shows as seen by a level one.
    const Matrix4 view = camera ? camera->ViewMatrix() : Matrix4(1);
    const Matrix4 viewProjection =
        (camera ? camera->ProjectionMatrix() : glm::perspective(glm::radians(60.0f), screen.x / screen.y, 0.3f, 1000.0f)) *
        view;

    const bool meshes = camera && !list.Instances().empty();
    if (meshes) {
        UploadNewMeshes();
        const std::vector<DrawInstance>& instances = list.Instances();
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // Grows with half as much to spare: 100 instances reserve room for 150, and the store
        // keeps that size until a frame needs more than 150.
        if (instances.size() > _instanceCapacity) _instanceCapacity = instances.size() + instances.size() / 2;
        // A fresh store each frame: the driver need not wait for last frame's draws to finish.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity * sizeof(DrawInstance)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(DrawInstance)), instances.data());

        glUseProgram(_program);
        glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniformMatrix4fv(_view, 1, GL_FALSE, &view[0][0]);
        // The look holds the direction the light travels, while the shader wants the way back to
        // it: light going (0, -1, 0) gives (0, 1, 0). It is normalized so that the dot product is
        // a plain cosine.
        const Vector3 toLight = -Math::Normalized(_look.lightDirection);
        glUniform3f(_lightDir, toLight.x, toLight.y, toLight.z);
        SetColor3(_lightColor, _look.lightColor);
        SetColor3(_ambientSky, _look.ambientSky);
        SetColor3(_ambientGround, _look.ambientGround);
        SetColor3(_fogColor, _look.skyHorizon);
        // Keeps the end beyond the start, since the shader divides by the difference: start 50 and
        // end 50 become 50 and 50.01.
        glUniform2f(_fogRange, _look.fogStart, std::max(_look.fogEnd, _look.fogStart + 0.01f));

        // Every generated mesh is closed and wound counter-clockwise outside (planes face up): back
        // faces are hidden, and a blended mesh must not darken what is behind it twice. The world
        // is left-handed (+Z forward) and GL's view space right-handed: the view matrix mirrors,
        // which turns outside faces clockwise on the screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A negative determinant means the view mirrors. Testing it for each frame keeps the right
        // faces hidden for a view that does not mirror as well.
        glFrontFace(glm::determinant(glm::mat3(view)) < 0 ? GL_CW : GL_CCW);
        glDepthMask(GL_TRUE);
        DrawBatches(int(RenderMaterial::Opaque));
        // The sky's triangle runs counter-clockwise on the screen, so with GL_CW as the front face
        // it would be culled as a back face.
        glDisable(GL_CULL_FACE);
    }
    // The sky after the opaque meshes: it lies on the far plane and fills only what they left.
    DrawSky(viewProjection);
    // DrawSky left its own program in use. Going back to the mesh program is enough, because
    // uniforms are kept per program; the winding and culled side set above also still hold.
    if (meshes) {
        // Transparent last: blended over everything opaque, tested against its depth, writing none.
        glUseProgram(_program);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where weighting it like the colour would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Blob shadows lie flat on the ground, often in the very plane of a path or a kerb top:
        // pulled a little toward the camera they win the depth test instead of flickering with it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull toward the camera: the first scales with the surface's slope, the
        // second is a constant in the depth buffer's smallest steps. It applies to the whole
        // transparent pass.
        glPolygonOffset(-1.0f, -4.0f);
        DrawBatches(int(RenderMaterial::Transparent));
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
    // The UI starts with depth testing, blending and culling off and no vertex array bound, so it
    // cannot alter the mesh attribute setup by accident.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    if (_uiEnabled) _ui.Draw(_width, _height, _stats);
    // Time spent building the list and issuing calls; the GPU may still be working on them.
    _stats.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reads whichever framebuffer is bound, so call it after Render, with the context current and
// before the frame is presented. On false the outputs are left untouched.
bool GlesRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!IsInitialized() || _width <= 0 || _height <= 0) return false;
    width = _width;
    height = _height;
    const size_t row = size_t(width) * 4;
    rgba.resize(row * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; images are stored top row first.
    for (int y = 0; y < height / 2; ++y) {
        // Swaps rows from both ends inward. With 5 rows, 0 trades with 4 and 1 with 3, and row 2
        // stays.
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
    return true;
}

}  // namespace Engine
