// Compiling, linking and reading back the uniforms of a program.
#include "platform/render/gl/internal/ShaderProgram.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/render/PropertyName.h"

namespace loom::gl {

namespace {

// Line breaks become spaces and the spaces at the end are cut, so "a\nb\n" turns into "a b" and a
// driver's log fits into the one-line error of Build(). Inner runs are kept: "\r\n" leaves two
// spaces.
std::string OneLine(std::string log) {
    for (char& c : log)
        if (c == '\n' || c == '\r') c = ' ';
    while (!log.empty() && log.back() == ' ') log.pop_back();
    return log;
}

// A shader's or a program's info log, with the terminating NUL dropped.
template <typename GetIv, typename GetLog>
std::string InfoLog(GLuint object, GetIv getiv, GetLog getlog) {
    // GL counts the terminating NUL in this length and reports 0 when there is no log. The buffer
    // then still holds one zero byte, so the cut below yields an empty string.
    GLint n = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &n);
    std::string log(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    getlog(object, n, nullptr, log.data());
    // Without a NUL, find() gives npos and min() keeps the whole buffer.
    log.resize(std::min(log.size(), log.find('\0')));
    return log;
}

// On failure returns 0 with `log` filled and the shader object already deleted, so the caller has
// nothing to release for this stage. On success the caller owns the shader and `log` is untouched.
GLuint Compile(GLenum kind, std::string_view source, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* text = source.data();
    // A string_view need not end in a NUL, so GL is given the length.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string name, std::string_view vertexSource,
                                                    std::string_view fragmentSource, std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = fmt::format("shader {}: vertex stage: {}", name, OneLine(log));
        return nullptr;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // The vertex stage compiled, so it must be released here; no program owns it yet.
        glDeleteShader(vs);
        error = fmt::format("shader {}: fragment stage: {}", name, OneLine(log));
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect only at the next link, so they come before glLinkProgram.
    // Binding a name the shader does not declare is no error, which lets one list serve every
    // program.
    glBindAttribLocation(program, kAttrPosition, "a_position");
    glBindAttribLocation(program, kAttrNormal, "a_normal");
    glBindAttribLocation(program, kAttrUV, "a_uv");
    glBindAttribLocation(program, kAttrColor, "a_color");
    glLinkProgram(program);
    // GL keeps an attached shader alive until its program goes, so both can be given up now,
    // whether the link worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        error = fmt::format("shader {}: link: {}", name, OneLine(log));
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<ShaderProgram> p(new ShaderProgram());
    p->name_ = std::move(name);
    // From here the object owns the GL program and its destructor deletes it. Introspect() reads
    // program_, so this assignment must come first.
    p->program_ = program;
    p->Introspect();
    return p;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// Searches material properties only: Introspect() leaves the "u_" uniforms out of the list, so
// their ids give false.
bool ShaderProgram::Reads(int propertyId) const {
    for (const Property& p : properties_)
        if (p.id == propertyId) return true;
    return false;
}

// Runs once, after a successful link. It appends to properties_, so a second call would list every
// property twice.
void ShaderProgram::Introspect() {
    Builtins& b = builtins_;
    // A uniform that is not active in the linked program gives -1, and GL silently ignores a
    // glUniform call on that location.
    b.model = glGetUniformLocation(program_, "u_model");
    b.viewProj = glGetUniformLocation(program_, "u_viewProj");
    b.normalMatrix = glGetUniformLocation(program_, "u_normalMatrix");
    b.invViewProj = glGetUniformLocation(program_, "u_invViewProj");
    b.cameraPos = glGetUniformLocation(program_, "u_cameraPos");
    b.cameraRight = glGetUniformLocation(program_, "u_cameraRight");
    b.cameraUp = glGetUniformLocation(program_, "u_cameraUp");
    b.cameraForward = glGetUniformLocation(program_, "u_cameraForward");
    b.lightDir = glGetUniformLocation(program_, "u_lightDir");
    b.lightColor = glGetUniformLocation(program_, "u_lightColor");
    b.ambient = glGetUniformLocation(program_, "u_ambient");
    b.fogColor = glGetUniformLocation(program_, "u_fogColor");
    b.fogParams = glGetUniformLocation(program_, "u_fogParams");
    b.time = glGetUniformLocation(program_, "u_time");
    b.bones = glGetUniformLocation(program_, "u_bones[0]");
    b.shadowMatrix = glGetUniformLocation(program_, "u_shadowMatrix");
    b.shadowMap = glGetUniformLocation(program_, "u_shadowMap");
    b.focus = glGetUniformLocation(program_, "u_focus");

    GLint count = 0, maxLength = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string buf(static_cast<std::size_t>(maxLength > 0 ? maxLength : 1), '\0');
    int nextUnit = 0;
    // glUniform1i writes into the program in use, so it must be bound before the samplers get
    // their units. The values stay with the program and need no setting again per draw.
    glUseProgram(program_);
    if (b.shadowMap >= 0) glUniform1i(b.shadowMap, kShadowMapUnit);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), maxLength, &length, &size, &type, buf.data());
        std::string uniform(buf.data(), static_cast<std::size_t>(length));
        // GL reports an array as "name[0]"; the suffix is cut so that the id matches the plain
        // property name.
        if (auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        if (uniform.rfind("u_", 0) == 0) continue;
        Property prop{PropertyName::ToId(uniform), glGetUniformLocation(program_, uniform.c_str()), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Units count up from 0 in the order GL lists the samplers, so two of them take 0 and
            // 1. Units 0 to 6 are free for materials, as kShadowMapUnit is 7.
            prop.textureUnit = nextUnit++;
            glUniform1i(prop.location, prop.textureUnit);
        }
        properties_.push_back(prop);
    }
    glUseProgram(0);
}

}  // namespace loom::gl
