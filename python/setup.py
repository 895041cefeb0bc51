"""The kqdql wheel: the package's Python files and its extension module,
built by CMake from the project around this folder with the library and
expat linked in statically, so that the wheel needs no shared kqdql.

The module is built for the interpreter that runs this file. Extra CMake
arguments come from the environment variable KQDQL_CMAKE_ARGS; the build
runs CMAKE_BUILD_PARALLEL_LEVEL jobs, 4 unless it says otherwise.
"""

import glob
import os
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


def require_wheel():
    """The wheel commands need the wheel package of this very interpreter."""
    try:
        import wheel  # noqa: F401
    except ImportError:
        sys.exit(
            f"kqdql: {sys.executable} has no 'wheel' package, which building the wheel needs; "
            "run pip with an interpreter that has setuptools, wheel, its headers and pybind11 "
            "(on Debian: /usr/bin/python3 with python3-pip, python3-dev and python3-pybind11)"
        )


def project_version():
    with open(os.path.join(PROJECT, "CMakeLists.txt"), encoding="utf-8") as lists:
        found = re.search(r"project\(\s*kqdql\s+VERSION\s+([0-9.]+)", lists.read())
    if not found:
        sys.exit(f"no project version in {PROJECT}/CMakeLists.txt")
    return found.group(1)


class CMakeBuild(build_ext):
    """Builds kqdql._native with CMake and puts it where the wheel takes it."""

    def build_extension(self, ext):
        build = os.path.join(os.path.abspath(self.build_temp), "cmake")
        configure = [
            "cmake", "-S", PROJECT, "-B", build,
            "-DCMAKE_BUILD_TYPE=Release",
            "-DBUILD_SHARED_LIBS=OFF",
            "-DKQDQL_BUILD_TESTS=OFF",
            "-DKQDQL_BUILD_TOOLS=OFF",
            "-DKQDQL_BUILD_BENCH=OFF",
            "-DKQDQL_INSTALL=OFF",
            "-DKQDQL_BUILD_PYTHON=ON",
            "-DKQDQL_PYTHON_WHEEL=ON",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ] + shlex.split(os.environ.get("KQDQL_CMAKE_ARGS", ""))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", build, "--config", "Release", "--target",
                        "kqdql_python", "--parallel", jobs], check=True)
        built = glob.glob(os.path.join(build, "python", "package", "kqdql", "_native*"))
        built = [path for path in built if not path.endswith(".pyi")]
        if len(built) != 1:
            sys.exit(f"expected one built module in {build}, found {built}")
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


if {"bdist_wheel", "dist_info"} & set(sys.argv):
    require_wheel()

setup(
    name="kqdql",
    version=project_version(),
    description="Data query language statements and stored procedure descriptors",
    long_description=__doc__,
    license="MIT",
    python_requires=">=3.7",
    packages=["kqdql"],
    package_data={"kqdql": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("kqdql._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
