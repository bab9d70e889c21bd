# Writes the site's service worker (cmake -P, at build time, once the site's
# files are in place): the template's version becomes a hash of every file
# it keeps, so that any change to the site makes a new worker with a cache
# of its own, and its list of files becomes theirs.
#   -DSITE=folder -DTEMPLATE=service_worker.js -DFILES=name;name;...
set(listed "'./'")
set(contents "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND listed ", '${name}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 TESSARO_SITE_VERSION)
set(TESSARO_SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
