#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Minimal stand-ins for the Java native interface, enough for native entry points of the form
// `extern "C" void Java_pkg_Class_method(engine::JNIEnv*, engine::jobject)` and for Java strings.
namespace engine {

using jint = std::int32_t;
using jlong = std::int64_t;
using jshort = std::int16_t;
using jbyte = std::int8_t;
using jchar = std::uint16_t;
using jboolean = std::uint8_t;
using jfloat = float;
using jdouble = double;
using jsize = jint;

inline constexpr jboolean JNI_FALSE = 0;
inline constexpr jboolean JNI_TRUE = 1;

class JavaObject {
public:
    virtual ~JavaObject() = default;
};

class JavaClass : public JavaObject {
public:
    explicit JavaClass(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class JavaString : public JavaObject {
public:
    explicit JavaString(std::string utf8) : utf8_(std::move(utf8)) {}
    const std::string& utf8() const { return utf8_; }

private:
    std::string utf8_;
};

using jobject = JavaObject*;
using jclass = JavaClass*;
using jstring = JavaString*;

// The environment handed to native entry points. It owns every local reference it creates until
// DeleteLocalRef (or its own end), so nothing leaks when a caller forgets one.
class JNIEnv {
public:
    JNIEnv() = default;
    JNIEnv(const JNIEnv&) = delete;
    JNIEnv& operator=(const JNIEnv&) = delete;

    // A new local Java string holding the text (a null pointer gives an empty string).
    jstring NewStringUTF(const char* utf8);
    // The string's UTF-8 bytes, valid until the string is deleted ("" for a null string).
    const char* GetStringUTFChars(jstring str, jboolean* isCopy);
    void ReleaseStringUTFChars(jstring str, const char* chars);
    jsize GetStringUTFLength(jstring str);
    // A local reference to a class by its path ("org/example/Foo").
    jclass FindClass(const char* path);
    void DeleteLocalRef(jobject ref);

    // Local references alive now.
    std::size_t localRefCount() const { return locals_.size(); }

private:
    template <class T> T* adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        locals_.push_back(std::move(object));
        return raw;
    }

    std::vector<std::unique_ptr<JavaObject>> locals_;
};

} // namespace engine
