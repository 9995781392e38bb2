# Debian packages, built with `cpack -G DEB` in a configured build tree:
#   liblanguage4       the shared library (install component `runtime`)
#   liblanguage-dev    headers, CMake package, pkg-config file and the .so link
#                      (component `development`)
#   liblanguage-tools  the command-line tools, when the build installs any
#                      (component `tools`)
# The runtime package's dependencies come from dpkg-shlibdeps (the C++ runtime and
# mbed TLS's crypto library); it carries a shlibs file, so packages built against it
# depend on it by SONAME. Include this file after every install() rule.

set(CPACK_PACKAGE_NAME liblanguage)
set(CPACK_PACKAGE_VENDOR "liblanguage developers")
set(CPACK_PACKAGE_CONTACT "liblanguage developers <liblanguage@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(language_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")

get_target_property(language_soversion language SOVERSION)
set(language_runtime_package liblanguage${language_soversion})

# Only the named components are packaged: an install rule without a component would
# otherwise make a package of its own.
set(CPACK_COMPONENTS_ALL runtime development)
get_cmake_property(language_install_components COMPONENTS)
if("tools" IN_LIST language_install_components)
  list(APPEND CPACK_COMPONENTS_ALL tools)
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${language_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# The first line of each description is that package's summary. CPack would put the
# project's one-line description above every package's text unless the summary is
# left at CPack's own default, which no package shows.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_PACKAGE_NAME} built using CMake")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "${PROJECT_DESCRIPTION}\nThe value model, diagnostics, text helpers, tokens, syntax trees and declarations shared by the stages of the rule-language compiler.")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liblanguage-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${language_runtime_package} (= ${language_deb_version})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "${PROJECT_DESCRIPTION} (development files)\nHeaders, the CMake package liblanguage and the pkg-config file liblanguage.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME liblanguage-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
# The tools link the library of this very build, which no installed package provides
# yet: dpkg-shlibdeps finds it in the build tree, and the dependency on it is the
# exact-version one below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/src")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${language_runtime_package} (= ${language_deb_version})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "${PROJECT_DESCRIPTION} (tools)\nCommand-line tools for rule-language sources.")

include(CPack)
