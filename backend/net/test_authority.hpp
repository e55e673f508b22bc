#pragma once
// Test support: TLS certificates for local stand-ins of outside hosts.
#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace verdalin::net {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

inline void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  ASSERT_NE(extension, nullptr) << value;
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

/// A certificate authority of its own, and a server certificate it signed for the
/// given hosts ("DNS:a,DNS:b"): the test's stand-in for the public ones.
struct TestAuthority {
  Key caKey{EVP_EC_gen("P-256")};
  Certificate ca{X509_new()};
  Key serverKey{EVP_EC_gen("P-256")};
  Certificate server{X509_new()};

  explicit TestAuthority(const std::string& subjectAltNames, const char* name = "Verdalin test authority") {
    ERR_clear_error();  // what earlier handshakes on this thread left behind
    fill(ca.get(), caKey.get(), name, ca.get());
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca.get(), caKey.get(), EVP_sha256());
    fill(server.get(), serverKey.get(), "Verdalin test server", ca.get());
    addExtension(server.get(), ca.get(), NID_subject_alt_name, subjectAltNames.c_str());
    X509_sign(server.get(), caKey.get(), EVP_sha256());
    while (auto error = ERR_get_error()) ADD_FAILURE() << ERR_error_string(error, nullptr);
  }

  static void fill(X509* certificate, EVP_PKEY* key, const char* commonName, X509* issuer) {
    static long serial = 1;
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer));
  }

  void writeAuthority(const std::string& file) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_X509(out, ca.get());
    std::fclose(out);
  }
};

}  // namespace verdalin::net
